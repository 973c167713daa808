# Wine benchmark of Corvane's low-level mouse hook against a do-nothing hook program (also one
# reading raw input) and no hook, and a ctest entry that runs it briefly: it prints the figures
# and writes them to the artifacts folder (hook_benchmark.txt), and fails only when the
# benchmark cannot run.
add_executable(hook_cost_benchmark ${PROJECT_SOURCE_DIR}/tests/input/hook_cost_benchmark.cpp
    ${PROJECT_SOURCE_DIR}/tests/input/process_memory_map.cpp
    ${PROJECT_SOURCE_DIR}/input/hooks/hook_timing.cpp)
corvane_warnings(hook_cost_benchmark)
target_link_libraries(hook_cost_benchmark PRIVATE cvn_driver_lib)
target_link_options(hook_cost_benchmark PRIVATE ${STATIC_LINK})
add_dependencies(hook_cost_benchmark Corvane CorvaneHelper)
add_test(NAME hook_cost_benchmark COMMAND hook_cost_benchmark 3 1000 100)
corvane_wine_test_properties(240 hook_cost_benchmark)
# It needs the whole machine: started first, it has it before the other timed tests begin.
set_tests_properties(hook_cost_benchmark PROPERTIES COST 200)

# What an idle Corvane costs: CPU time and thread wake-ups over a span without input, with
# CLASSIC and MULTI settings (idle_cpu.txt in the artifacts folder). The test runs a short span
# and fails only when the program cannot be measured; scripts/benchmark.sh runs the full 60 s.
add_executable(idle_cpu_benchmark ${PROJECT_SOURCE_DIR}/tests/input/idle_cpu_benchmark.cpp)
corvane_warnings(idle_cpu_benchmark)
target_link_libraries(idle_cpu_benchmark PRIVATE cvn_driver_lib)
target_link_options(idle_cpu_benchmark PRIVATE ${STATIC_LINK})
add_dependencies(idle_cpu_benchmark Corvane CorvaneHelper)
add_test(NAME idle_cpu_benchmark COMMAND idle_cpu_benchmark 20)
corvane_wine_test_properties(180 idle_cpu_benchmark)
# It measures CPU time, so it runs with the timed tests; one of their longest (twice the span and
# two starts), so it starts early among them.
set_tests_properties(idle_cpu_benchmark PROPERTIES COST 30)
