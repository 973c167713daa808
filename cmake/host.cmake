# Host build: the plain logic with GoogleTest under AddressSanitizer and UBSan.
set(SANITIZE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
add_compile_options(${SANITIZE} -g)
add_link_options(${SANITIZE})

add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
include(GoogleTest)

find_package(Threads REQUIRED)
corvane_collect(PROGRAM_LOGIC PROGRAM_WIN32 ${CORVANE_PROGRAM_DIRS})
corvane_object_library(corvane_logic ${PROGRAM_LOGIC})
target_link_libraries(corvane_logic INTERFACE Threads::Threads)

corvane_collect(LAUNCHER_LOGIC LAUNCHER_WIN32 launcher)
corvane_object_library(launcher_logic ${LAUNCHER_LOGIC})

# One test program per deliverable's logic. ctest runs each program in parts (GoogleTest's
# shards), side by side: a sanitized program takes longer to start than most of its tests take to
# run, so one process per test would spend most of the time starting. A failing part's output
# names its failed tests; `<program> --gtest_filter=<name>` runs one test alone.
set(CORVANE_HOST_TEST_PARTS 8)
function(corvane_host_tests name libs)
    corvane_collect_tests(srcs _test.cpp ${ARGN})
    add_executable(${name} ${srcs})
    corvane_warnings(${name})
    target_link_libraries(${name} PRIVATE ${libs} GTest::gtest_main GTest::gmock)
    math(EXPR last "${CORVANE_HOST_TEST_PARTS} - 1")
    foreach(part RANGE ${last})
        add_test(NAME ${name}_part_${part} COMMAND ${name})
        set_tests_properties(${name}_part_${part} PROPERTIES TIMEOUT 300 ENVIRONMENT
            "GTEST_TOTAL_SHARDS=${CORVANE_HOST_TEST_PARTS};GTEST_SHARD_INDEX=${part}"
            FAIL_REGULAR_EXPRESSION "${CORVANE_GTEST_SKIPPED}")
    endforeach()
endfunction()

corvane_host_tests(corvane_host_tests corvane_logic ${CORVANE_PROGRAM_DIRS})
corvane_host_tests(launcher_host_tests launcher_logic launcher)

# The layers (support, state, monitors, input, ui, shell; launcher and hook library
# apart): fails on an include that runs against them, naming file, line and include.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME layer_check
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/tools/check_layers.py
        ${PROJECT_SOURCE_DIR})
set_tests_properties(layer_check PROPERTIES TIMEOUT 60)

# What the test command reads from ctest's report of the Wine tests: which failed tests it runs
# once more (only those Wine never started), and which skipped.
add_test(NAME test_report_scripts_check
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/tools/test_report_scripts_test.py)
set_tests_properties(test_report_scripts_check PROPERTIES TIMEOUT 60)

# Optional extras of later pieces: benchmarks and fuzz targets keep their own lists.
file(GLOB HOST_EXTRAS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/*/host_extras.cmake)
foreach(extra ${HOST_EXTRAS})
    include(${extra})
endforeach()
