# Test-only programs of the launcher, never installed or shipped: the stand-in main program
# that records how it was started, and a launcher build whose console sessions are scripted.
set(LAUNCHER_TESTS_DIR ${PROJECT_SOURCE_DIR}/tests/launcher)

add_executable(launcher_stub_program WIN32 ${LAUNCHER_TESTS_DIR}/stub_program.cpp)
corvane_warnings(launcher_stub_program)
target_link_options(launcher_stub_program PRIVATE ${STATIC_LINK} -municode)

add_executable(launcher_scripted_service WIN32 ${LAUNCHER_TESTS_DIR}/scripted_service_main.cpp)
corvane_warnings(launcher_scripted_service)
target_link_libraries(launcher_scripted_service PRIVATE launcher_code)
target_link_options(launcher_scripted_service PRIVATE ${STATIC_LINK} -municode)

target_sources(launcher_wine_tests PRIVATE ${LAUNCHER_TESTS_DIR}/launcher_wine_helpers.cpp)
add_dependencies(launcher_wine_tests CVN_LauncherService launcher_stub_program
    launcher_scripted_service)

# The shipped launcher is a windowed program.
add_test(NAME inspect_CVN_LauncherService_subsystem
    COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${OBJDUMP} -DFILE=$<TARGET_FILE:CVN_LauncherService>
        -P ${LAUNCHER_TESTS_DIR}/check_gui_subsystem.cmake)
