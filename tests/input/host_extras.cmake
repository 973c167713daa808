# Host benchmark of the mouse-input thread's per-event decisions. Built optimised and without
# the sanitizers of the host tests, from the program's logic sources.
find_package(benchmark REQUIRED)
corvane_collect(HOOK_BENCH_LOGIC HOOK_BENCH_WIN32 ${CORVANE_PROGRAM_DIRS})
add_executable(hook_decision_benchmark
    ${PROJECT_SOURCE_DIR}/tests/input/hook_decision_benchmark.cpp ${HOOK_BENCH_LOGIC})
set_property(TARGET hook_decision_benchmark PROPERTY COMPILE_OPTIONS -O2 -DNDEBUG ${CORVANE_WARNINGS})
set_property(TARGET hook_decision_benchmark PROPERTY LINK_OPTIONS "")
target_include_directories(hook_decision_benchmark PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(hook_decision_benchmark PRIVATE benchmark::benchmark Threads::Threads)
add_test(NAME hook_decision_benchmark
    COMMAND hook_decision_benchmark --benchmark_min_time=0.05)
set_tests_properties(hook_decision_benchmark PROPERTIES TIMEOUT 120)
