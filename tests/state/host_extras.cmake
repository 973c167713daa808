# Bounded fuzzing of the settings reader, run by ctest. With clang the target is a libFuzzer
# program; with g++ it has its own random and mutating driver. Both run under the sanitizers.
set(SETTINGS_FUZZ_SOURCE ${PROJECT_SOURCE_DIR}/tests/state/settings_parse_fuzz.cpp)
add_executable(settings_parse_fuzz ${SETTINGS_FUZZ_SOURCE})
corvane_warnings(settings_parse_fuzz)
target_link_libraries(settings_parse_fuzz PRIVATE corvane_logic)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_definitions(settings_parse_fuzz PRIVATE CORVANE_LIBFUZZER)
    target_compile_options(settings_parse_fuzz PRIVATE -fsanitize=fuzzer)
    target_link_options(settings_parse_fuzz PRIVATE -fsanitize=fuzzer)
    # New inputs go to the first folder, in the build tree; the seeds are only read.
    set(SETTINGS_FUZZ_CORPUS ${CMAKE_BINARY_DIR}/settings_fuzz_corpus)
    file(MAKE_DIRECTORY ${SETTINGS_FUZZ_CORPUS})
    add_test(NAME settings_parse_fuzz COMMAND settings_parse_fuzz -max_total_time=3
        -max_len=65536 ${SETTINGS_FUZZ_CORPUS} ${PROJECT_SOURCE_DIR}/tests/state/fuzz_seeds)
else()
    add_test(NAME settings_parse_fuzz COMMAND settings_parse_fuzz 3)
endif()
set_tests_properties(settings_parse_fuzz PROPERTIES TIMEOUT 60)
