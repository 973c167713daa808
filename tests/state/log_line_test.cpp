/*
 * Checks the text of a log line. formatLogLine joins a date, the level in brackets and the message
 * with single spaces, and ends with CR LF. caughtSignalMessage fills in a signal number. The level
 * and message constants must hold the program's fixed texts.
 */
#include "state/log_line.h"

#include <gtest/gtest.h>

#include <regex>
#include <tuple>
#include <vector>

#include "state/log_messages.h"
#include "support/time_and_text.h"

namespace {

TEST(FormatLogLine, IsDateLevelInBracketsMessageAndCrLf) {
    EXPECT_EQ(formatLogLine("2026-03-01 14:05:09", "info", "Initialisation complete."),
              "2026-03-01 14:05:09 [info] Initialisation complete.\r\n");
    // Empty parts are not dropped, so the spaces around them remain.
    EXPECT_EQ(formatLogLine("", "warning", ""), " [warning] \r\n");
}

TEST(FormatLogLine, WithTheClockMatchesTheLogPattern) {
    // The real clock is used, so only the shape is checked: date, space, time, each field of fixed
    // width.
    const std::string line = formatLogLine(currentDateTime(), LOG_LEVEL_WARNING, "x");
    EXPECT_TRUE(std::regex_match(
        line, std::regex("\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2} \\[warning\\] x\r\n")))
        << line;
}

TEST(CaughtSignalMessage, PutsTheNumberBetweenTheFixedTexts) {
    EXPECT_EQ(caughtSignalMessage(2), "Caught signal: 2. Cleaning up...");
    EXPECT_EQ(caughtSignalMessage(15), "Caught signal: 15. Cleaning up...");
}

TEST(LogMessages, AreTheProgramsFixedTexts) {
    const std::vector<std::tuple<std::string, std::string>> table = {
        {LOG_LEVEL_INFO, "info"},
        {LOG_LEVEL_WARNING, "warning"},
        {LOG_INITIALISATION_COMPLETE, "Initialisation complete."},
        {LOG_TIDY_COMPLETE, "Tidy complete. Ready to exit."},
        {LOG_SYSTEM_RESUMED, "System resumed. Reset hooks and listeners."},
        {LOG_KEY_HOOK_FAILURE, "LL key hook failure? Reset hooks and listeners."},
        {LOG_KEY_RAW_INPUT_FAILURE, "LL key raw input failure? Reset hooks and listeners."},
        {LOG_MOUSE_HOOK_FAILURE, "LL mouse hook failure? Reset hooks and listeners."},
        {LOG_MOUSE_RAW_INPUT_FAILURE, "Mouse raw input failure? Reset hooks / listeners."},
    };
    for (const auto& [constant, text] : table) {
        // Comparing each constant with its literal catches any change to the texts the log shows.
        EXPECT_EQ(constant, text);
    }
}

}  // namespace
