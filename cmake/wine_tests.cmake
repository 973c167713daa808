# Tests that run the x64 build under Wine. The test command starts the X server and a
# persistent wineserver for the prefix below; ctest itself only needs the environment.

# Every x64 test takes one Wine slot (its own prefix, wineserver and X server; see
# scripts/wine-slot.sh), so the test command runs several side by side. The machine is shared out
# in four parts: a test takes one; a test that measures time takes two, so that little else runs
# beside it; a benchmark needs the whole machine and takes all four. Tests that measure time and
# benchmarks carry the label "timed": the test command runs them last, when nothing else runs.
set(CORVANE_MACHINE_PARTS 4)
# The keyboard-hook library's tests measure time too: a question the answering thread takes
# longer than the library's 200 ms to answer lets the key pass, and an application held for
# 300 ms asks within a decision's one-second life. So do the configuration window's key test,
# which rests on that answer limit, and the first start's hook check, which times moves and keys
# through a held thread as the input threads' tests do.
set(CORVANE_TIMING_TESTS
    "^(TouchScenario|CorvaneInputThreads|CorvaneTray|FocusReturn|SeveralKeyboardsScenario|SeveralKeyboardsAndAnApplication|KeyHookInAnApplication|MultiKeyboardInTheConfigurationWindow)\\.|^NotificationTest\\.APopupOfAnotherThreadIsRemovedAfterAboutASecond$|^FirstStart\\.ChoosingOneMouseStartsTheListenersAndHooksAndQuittingSavesClassic$|^idle_cpu_benchmark$")
set(CORVANE_WHOLE_MACHINE_TESTS "^hook_cost_benchmark$")
function(corvane_wine_test_properties timeout)
    foreach(test ${ARGN})
        set(labels timed)
        if(test MATCHES "${CORVANE_WHOLE_MACHINE_TESTS}")
            set(groups "wine:1,machine:${CORVANE_MACHINE_PARTS}")
        elseif(test MATCHES "${CORVANE_TIMING_TESTS}")
            set(groups "wine:1,machine:2")
        else()
            set(groups "wine:1,machine:1")
            set(labels untimed)
        endif()
        set_tests_properties(${test} PROPERTIES RESOURCE_GROUPS "${groups}" LABELS ${labels}
            SKIP_REGULAR_EXPRESSION "${CORVANE_GTEST_SKIPPED}")
        corvane_wine_test_timeout(${test} ${timeout})
    endforeach()
endfunction()

# A Wine test's time limit. scripts/wine-slot.sh reads it too: a program still running shortly
# before it gets a report of what its slot's programs are doing, since ctest ends it without one.
function(corvane_wine_test_timeout test timeout)
    set_tests_properties(${test} PROPERTIES TIMEOUT ${timeout}
        ENVIRONMENT "${CORVANE_WINE_ENV};CORVANE_TEST_TIMEOUT=${timeout}")
endfunction()

# Registers the TEST()s of a Wine test program, each with a time limit.
function(corvane_wine_gtests target timeout)
    gtest_add_tests(TARGET ${target} TEST_LIST added)
    corvane_wine_test_properties(${timeout} ${added})
endfunction()

# The headless X servers' window manager (see scripts/xserver-dummy.sh), a program of this
# machine rather than of Windows: built once here, before the test command starts its X servers.
find_program(CORVANE_HOST_CXX NAMES c++ g++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(HEADLESS_WM ${CMAKE_BINARY_DIR}/tools/headless_wm)
add_custom_command(OUTPUT ${HEADLESS_WM}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/tools
    COMMAND ${CORVANE_HOST_CXX} -std=c++17 -O1 ${CORVANE_WARNINGS} -o ${HEADLESS_WM}
        ${PROJECT_SOURCE_DIR}/tests/tools/headless_wm.cpp -lX11
    DEPENDS ${PROJECT_SOURCE_DIR}/tests/tools/headless_wm.cpp
    COMMENT "Building the headless window manager (for this machine)")
add_custom_target(headless_wm ALL DEPENDS ${HEADLESS_WM})

# The test driver: a library of verbs for the end-to-end tests, and a command-line tool.
file(GLOB DRIVER_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/driver/*.cpp)
list(FILTER DRIVER_SOURCES EXCLUDE REGEX "/(driver_main|desktop_in_front_environment)\\.cpp$")
# Every Wine test program starts each test with the desktop window in front.
set(WINE_TEST_START ${PROJECT_SOURCE_DIR}/tests/driver/desktop_in_front_environment.cpp)
# The driver reads the screen and serves pipes the way the program does.
add_library(cvn_driver_lib STATIC ${DRIVER_SOURCES}
    ${PROJECT_SOURCE_DIR}/support/screen_pixels_win32.cpp
    ${PROJECT_SOURCE_DIR}/support/pipe_serving_win32.cpp)
corvane_warnings(cvn_driver_lib)
target_include_directories(cvn_driver_lib PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(cvn_driver_lib PUBLIC user32 gdi32 advapi32 kernel32)
add_executable(cvn_driver ${PROJECT_SOURCE_DIR}/tests/driver/driver_main.cpp)
corvane_warnings(cvn_driver)
target_link_libraries(cvn_driver PRIVATE cvn_driver_lib)
target_link_options(cvn_driver PRIVATE ${STATIC_LINK})

# Unit tests of the Win32 layer.
corvane_collect_tests(PROGRAM_WINTESTS _wintest.cpp ${CORVANE_PROGRAM_DIRS} hooklib)
# It installs the program's services before the first test, as WinMain does.
add_executable(corvane_wine_tests ${PROGRAM_WINTESTS} ${WINE_TEST_START}
    ${PROJECT_SOURCE_DIR}/tests/shell/program_services_environment.cpp)
corvane_warnings(corvane_wine_tests)
target_link_libraries(corvane_wine_tests PRIVATE corvane_win32 cvn_driver_lib
    GTest::gtest_main GTest::gmock)
target_link_options(corvane_wine_tests PRIVATE ${STATIC_LINK})
add_custom_command(TARGET corvane_wine_tests POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:CorvaneHelper>
        $<TARGET_FILE_DIR:corvane_wine_tests>)
corvane_wine_gtests(corvane_wine_tests 60)

corvane_collect_tests(LAUNCHER_WINTESTS _wintest.cpp launcher)
add_executable(launcher_wine_tests ${LAUNCHER_WINTESTS} ${WINE_TEST_START})
corvane_warnings(launcher_wine_tests)
target_link_libraries(launcher_wine_tests PRIVATE launcher_code cvn_driver_lib
    GTest::gtest_main GTest::gmock)
target_link_options(launcher_wine_tests PRIVATE ${STATIC_LINK})
corvane_wine_gtests(launcher_wine_tests 60)

# End-to-end scenarios: the real programs, driven by the driver's verbs.
corvane_collect_tests(E2E_SOURCES _e2e.cpp e2e)
add_executable(corvane_e2e ${E2E_SOURCES} ${WINE_TEST_START})
corvane_warnings(corvane_e2e)
target_link_libraries(corvane_e2e PRIVATE cvn_driver_lib GTest::gtest_main)
target_link_options(corvane_e2e PRIVATE ${STATIC_LINK})
add_dependencies(corvane_e2e Corvane CorvaneHelper CVN_LauncherService cvn_driver)
corvane_wine_gtests(corvane_e2e 90)

file(GLOB WINE_EXTRAS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/*/wine_extras.cmake)
foreach(extra ${WINE_EXTRAS})
    include(${extra})
endforeach()
