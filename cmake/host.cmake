# Host build: the plain logic with GoogleTest under AddressSanitizer and UBSan.
set(SANITIZE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
add_compile_options(${SANITIZE} -g)
add_link_options(${SANITIZE})

add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
include(GoogleTest)

corvane_collect(PROGRAM_LOGIC PROGRAM_WIN32 ${CORVANE_PROGRAM_DIRS})
add_library(corvane_logic STATIC ${PROGRAM_LOGIC})
corvane_warnings(corvane_logic)
target_include_directories(corvane_logic PUBLIC ${PROJECT_SOURCE_DIR})
find_package(Threads REQUIRED)
target_link_libraries(corvane_logic PUBLIC Threads::Threads)

corvane_collect(LAUNCHER_LOGIC LAUNCHER_WIN32 launcher)
if(LAUNCHER_LOGIC)
    add_library(launcher_logic STATIC ${LAUNCHER_LOGIC})
    corvane_warnings(launcher_logic)
    target_include_directories(launcher_logic PUBLIC ${PROJECT_SOURCE_DIR})
endif()

corvane_collect(HOOKLIB_LOGIC HOOKLIB_WIN32 hooklib)
if(HOOKLIB_LOGIC)
    add_library(hooklib_logic STATIC ${HOOKLIB_LOGIC})
    corvane_warnings(hooklib_logic)
    target_include_directories(hooklib_logic PUBLIC ${PROJECT_SOURCE_DIR})
endif()

# One test program per deliverable's logic.
function(corvane_host_tests name libs)
    corvane_collect_tests(srcs _test.cpp ${ARGN})
    if(NOT srcs)
        return()
    endif()
    add_executable(${name} ${srcs})
    corvane_warnings(${name})
    target_link_libraries(${name} PRIVATE ${libs} GTest::gtest_main GTest::gmock)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()

corvane_host_tests(corvane_host_tests corvane_logic ${CORVANE_PROGRAM_DIRS})
if(TARGET launcher_logic)
    corvane_host_tests(launcher_host_tests launcher_logic launcher)
endif()
if(TARGET hooklib_logic)
    corvane_host_tests(hooklib_host_tests hooklib_logic hooklib)
endif()

# Optional extras of later pieces: benchmarks and fuzz targets keep their own lists.
file(GLOB HOST_EXTRAS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/*/host_extras.cmake)
foreach(extra ${HOST_EXTRAS})
    include(${extra})
endforeach()
