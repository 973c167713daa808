# Host tests of the keyboard-hook library's plain logic: whom the hook asks, and the shared
# record. Built from the library's own logic sources, in parts like the other host tests.
corvane_collect(HOOKLIB_HOST_LOGIC HOOKLIB_HOST_WIN32 hooklib)
corvane_object_library(hooklib_logic ${HOOKLIB_HOST_LOGIC})
corvane_host_tests(hooklib_host_tests hooklib_logic hooklib)
