# Host benchmark of the mouse-input thread's per-event decisions. Built optimised and without
# the sanitizers of the host tests, from the logic sources it measures.
find_package(benchmark REQUIRED)
set(HOOK_BENCH_SOURCES
    ${PROJECT_SOURCE_DIR}/tests/input/hook_decision_benchmark.cpp
    ${PROJECT_SOURCE_DIR}/engine/globals.cpp
    ${PROJECT_SOURCE_DIR}/support/input_predicates.cpp
    ${PROJECT_SOURCE_DIR}/input/mouse_hook_logic.cpp
    ${PROJECT_SOURCE_DIR}/input/raw_touch_input.cpp
    ${PROJECT_SOURCE_DIR}/input/hid_touch_tracking.cpp
    ${PROJECT_SOURCE_DIR}/input/touch_rules.cpp
    ${PROJECT_SOURCE_DIR}/input/touch_delay.cpp
    ${PROJECT_SOURCE_DIR}/input/ghost_geometry.cpp)
add_executable(hook_decision_benchmark ${HOOK_BENCH_SOURCES})
set_property(TARGET hook_decision_benchmark PROPERTY COMPILE_OPTIONS -O2 -DNDEBUG ${CORVANE_WARNINGS})
set_property(TARGET hook_decision_benchmark PROPERTY LINK_OPTIONS "")
target_include_directories(hook_decision_benchmark PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(hook_decision_benchmark PRIVATE benchmark::benchmark Threads::Threads)
add_test(NAME hook_decision_benchmark
    COMMAND hook_decision_benchmark --benchmark_min_time=0.05)
set_tests_properties(hook_decision_benchmark PROPERTIES TIMEOUT 120)
