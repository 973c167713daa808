# Wine benchmark of Corvane's low-level mouse hook against a do-nothing hook, and a ctest entry
# that runs it with fewer moves.
add_executable(hook_cost_benchmark ${PROJECT_SOURCE_DIR}/tests/input/hook_cost_benchmark.cpp)
corvane_warnings(hook_cost_benchmark)
target_link_libraries(hook_cost_benchmark PRIVATE cvn_driver_lib)
target_link_options(hook_cost_benchmark PRIVATE ${STATIC_LINK})
add_dependencies(hook_cost_benchmark Corvane CorvaneHelper)
add_test(NAME hook_cost_benchmark COMMAND hook_cost_benchmark 4000)
corvane_wine_test_properties(120 hook_cost_benchmark)
