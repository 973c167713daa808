# Source layout: every subsystem folder holds plain logic files (no windows.h) and Win32
# files named *_win32.cpp. Tests mirror the folders: *_test.cpp run on the host,
# *_wintest.cpp run under Wine, *_e2e.cpp drive the real programs under Wine.

set(CORVANE_PROGRAM_DIRS support state monitors input ui shell)
set(CORVANE_WARNINGS -Wall -Wextra -Werror)
# GoogleTest's summary line when a test skipped (a test that also failed a check is not listed
# there). ctest would count the program as passed: a Wine test shows as skipped (and the test
# command fails on it), a host test, which needs no setup it could lack, fails.
set(CORVANE_GTEST_SKIPPED "\\[  SKIPPED \\] [0-9]+ tests?, listed below")

# Collects the logic and Win32 sources of the given folders and their subfolders (relative to the
# source root).
function(corvane_collect out_logic out_win32)
    set(logic)
    set(win32)
    foreach(dir ${ARGN})
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
        foreach(f ${found})
            if(f MATCHES "_win32\\.cpp$")
                list(APPEND win32 ${f})
            else()
                list(APPEND logic ${f})
            endif()
        endforeach()
    endforeach()
    set(${out_logic} ${logic} PARENT_SCOPE)
    set(${out_win32} ${win32} PARENT_SCOPE)
endfunction()

# Collects test sources with the given suffix (for example _test.cpp) below tests/<dir>, subfolders
# included.
function(corvane_collect_tests out suffix)
    set(result)
    foreach(dir ${ARGN})
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*${suffix})
        list(APPEND result ${found})
    endforeach()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

function(corvane_warnings target)
    target_compile_options(${target} PRIVATE ${CORVANE_WARNINGS})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# The programs are linked from object files, never through archives: an archive lets the linker
# take the first of two definitions of a function without a word, so a stand-in could win over the
# real code. Linked as objects, a second definition of any function stops the build.
# <name>_objects compiles the sources; <name> is what programs link: those objects and, through
# corvane_link_libraries, what they need.
function(corvane_object_library name)
    add_library(${name}_objects OBJECT ${ARGN})
    corvane_warnings(${name}_objects)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE $<TARGET_OBJECTS:${name}_objects>)
endfunction()
