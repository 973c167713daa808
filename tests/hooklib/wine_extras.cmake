# The typing application of the keyboard-hook library's tests (never shipped): the library is
# mapped into it, and its hook asks the test's window or the program's keyboard-input window.
add_executable(key_target_app WIN32 ${PROJECT_SOURCE_DIR}/tests/hooklib/key_target_app.cpp)
corvane_warnings(key_target_app)
target_link_options(key_target_app PRIVATE ${STATIC_LINK} -municode)
add_dependencies(corvane_wine_tests key_target_app)
target_link_libraries(key_target_app PRIVATE advapi32)
