# MinGW-w64 build: the three deliverables, the test driver, and tests run under Wine.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(CORVANE_ARCH x64)
else()
    set(CORVANE_ARCH x86)
endif()
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00 WINVER=0x0A00)
# Every deliverable depends on system DLLs only.
set(STATIC_LINK -static -static-libgcc -static-libstdc++)

# Wine environment for every test that runs a program of this build.
set(CORVANE_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(CORVANE_WINE_ENV
    WINEPREFIX=${CORVANE_WINEPREFIX} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
include(GoogleTest)

# --- artwork and resources -------------------------------------------------------------
set(ART_DIR ${CMAKE_BINARY_DIR}/art)
set(ART_FILES
    ${ART_DIR}/favicon.ico ${ART_DIR}/switch_off.ico ${ART_DIR}/switch_on.ico
    ${ART_DIR}/question_mark.ico ${ART_DIR}/logo.ico ${ART_DIR}/config_header.ico
    ${ART_DIR}/hand.ico ${ART_DIR}/about_background.bmp)
add_custom_command(OUTPUT ${ART_FILES}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/resources/make_artwork.py ${ART_DIR}
    DEPENDS ${PROJECT_SOURCE_DIR}/resources/make_artwork.py
    COMMENT "Drawing icons and bitmap")
add_custom_target(corvane_artwork DEPENDS ${ART_FILES})
set(CMAKE_RC_FLAGS "-I${ART_DIR} -I${PROJECT_SOURCE_DIR}/resources")
enable_language(RC)
set_source_files_properties(${PROJECT_SOURCE_DIR}/resources/corvane.rc PROPERTIES
    OBJECT_DEPENDS "${ART_FILES};${PROJECT_SOURCE_DIR}/resources/corvane.manifest")

# --- the keyboard-hook library -----------------------------------------------------------
corvane_collect(HOOKLIB_LOGIC HOOKLIB_WIN32 hooklib)
add_library(CorvaneHelper SHARED ${HOOKLIB_LOGIC} ${HOOKLIB_WIN32}
    ${PROJECT_SOURCE_DIR}/hooklib/CorvaneHelper.def)
corvane_warnings(CorvaneHelper)
set_target_properties(CorvaneHelper PROPERTIES PREFIX "" OUTPUT_NAME CorvaneHelper)
target_link_options(CorvaneHelper PRIVATE ${STATIC_LINK} -Wl,--kill-at)

# --- the main program --------------------------------------------------------------------
corvane_collect(PROGRAM_LOGIC PROGRAM_WIN32 ${CORVANE_PROGRAM_DIRS})
list(FILTER PROGRAM_WIN32 EXCLUDE REGEX "/shell/main_win32\\.cpp$")
corvane_object_library(corvane_logic ${PROGRAM_LOGIC})
corvane_object_library(corvane_win32 ${PROGRAM_WIN32})
set(CORVANE_SYSTEM_LIBS CorvaneHelper user32 gdi32 comctl32 shell32 advapi32 ole32 uxtheme
    shlwapi wtsapi32 userenv kernel32)
target_link_libraries(corvane_win32 INTERFACE corvane_logic ${CORVANE_SYSTEM_LIBS})

add_executable(Corvane WIN32 ${PROJECT_SOURCE_DIR}/shell/main_win32.cpp
    ${PROJECT_SOURCE_DIR}/resources/corvane.rc)
add_dependencies(Corvane corvane_artwork)
corvane_warnings(Corvane)
target_link_libraries(Corvane PRIVATE corvane_win32)
# Every thread's stack reserve, 1 MB as Windows programs usually have (the linker's default is
# 2 MB). Windows commits only the pages a stack uses, but Wine commits each thread's whole
# reserve (1 MB at the least), so Corvane's long-lived threads cost 1 MB each instead of 2.
target_link_options(Corvane PRIVATE ${STATIC_LINK} -Wl,--stack,0x100000)

# --- the launcher service ----------------------------------------------------------------
corvane_collect(LAUNCHER_LOGIC LAUNCHER_WIN32 launcher)
list(FILTER LAUNCHER_WIN32 EXCLUDE REGEX "/launcher/service_main_win32\\.cpp$")
# The launcher shares only the pipe serving with the main program.
corvane_object_library(launcher_code ${LAUNCHER_LOGIC} ${LAUNCHER_WIN32}
    ${PROJECT_SOURCE_DIR}/support/pipe_serving_win32.cpp)
target_link_libraries(launcher_code INTERFACE wtsapi32 userenv advapi32 kernel32)
add_executable(CVN_LauncherService WIN32 ${PROJECT_SOURCE_DIR}/launcher/service_main_win32.cpp
    ${PROJECT_SOURCE_DIR}/resources/launcher.rc)
add_dependencies(CVN_LauncherService corvane_artwork)
corvane_warnings(CVN_LauncherService)
target_link_libraries(CVN_LauncherService PRIVATE launcher_code)
target_link_options(CVN_LauncherService PRIVATE ${STATIC_LINK} -municode)

# --- binary inspection (both architectures) ----------------------------------------------
set(CHECK_SCRIPT ${PROJECT_SOURCE_DIR}/tests/tools/check_binary.cmake)
string(REGEX REPLACE "-g\\+\\+-posix$" "-objdump" OBJDUMP ${CMAKE_CXX_COMPILER})
foreach(bin Corvane CorvaneHelper CVN_LauncherService)
    add_test(NAME inspect_${bin}_${CORVANE_ARCH}
        COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${OBJDUMP} -DFILE=$<TARGET_FILE:${bin}>
            -DKIND=${bin} -DARCH=${CORVANE_ARCH} -P ${CHECK_SCRIPT})
endforeach()

# --- tests under Wine (x64 only: 32-bit programs cannot run on the build machines) ---------
if(CORVANE_ARCH STREQUAL "x64")
    include(${PROJECT_SOURCE_DIR}/cmake/wine_tests.cmake)
endif()
