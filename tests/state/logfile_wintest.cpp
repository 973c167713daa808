/*
 * Runs the real log file code on Windows against a scratch roaming folder, with lines appended to
 * logfile.txt in the product folder. The tests check that logging off or a missing folder leaves
 * no file, and that lines keep their order whether logged inside a HookCallbackScope or not. They
 * also check that a line reaches the file with no flush, and that service mode writes as the
 * session user. flushLogfile is called before a read so that queued lines are in the file.
 */
#include "state/logfile.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <regex>
#include <string>

#include "state/log_messages.h"
#include "settings_wine_fixture.h"
#include "support/hook_scope.h"
#include "tests/common/wait_checks.h"

namespace {

class LogFileTest : public ScratchRoamingTest {
  protected:
    // The log file sits directly in the product folder the fixture sets up.
    std::wstring logPath() const { return product_ + L"\\logfile.txt"; }
    // The parent is created before the product folder because CreateDirectoryW makes one level
    // only. Failures such as an existing folder are ignored.
    void makeProductFolder() {
        CreateDirectoryW(roaming_.c_str(), nullptr);
        CreateDirectoryW(product_.c_str(), nullptr);
    }
};

TEST_F(LogFileTest, LoggingOffWritesNothing) {
    makeProductFolder();
    enableLogging = false;
    writeToLogfile(LOG_LEVEL_INFO, LOG_INITIALISATION_COMPLETE);
    flushLogfile();
    EXPECT_FALSE(driver::fileExists(logPath()));
}

TEST_F(LogFileTest, MissingFolderIsNeverCreated) {
    enableLogging = true;
    writeToLogfile(LOG_LEVEL_INFO, LOG_INITIALISATION_COMPLETE);
    flushLogfile();
    // Not even the roaming folder may appear, so the logger creates no folders at all.
    EXPECT_FALSE(folderExists(roaming_));
}

TEST_F(LogFileTest, AppendsOneExactLinePerCall) {
    makeProductFolder();
    ASSERT_TRUE(driver::writeFile(logPath(), "earlier line\r\n"));
    enableLogging = true;
    writeToLogfile(LOG_LEVEL_INFO, LOG_INITIALISATION_COMPLETE);
    writeToLogfile(LOG_LEVEL_WARNING, LOG_MOUSE_RAW_INPUT_FAILURE);
    flushLogfile();
    // The stamp matches any date and time because the clock is real. The whole file must match, so
    // the earlier line survives and no extra bytes appear.
    const std::string stamp = "\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}";
    const std::string bytes = driver::readFile(logPath());
    EXPECT_TRUE(std::regex_match(
        bytes,
        std::regex("earlier line\r\n" + stamp + " \\[info\\] Initialisation complete\\.\r\n" +
                   stamp +
                   " \\[warning\\] Mouse raw input failure\\? Reset hooks / listeners\\.\r\n")))
        << bytes;
}

// A hook only queues its lines; a task writes them, in order, and a line written later outside
// a hook comes after them.
TEST_F(LogFileTest, LinesLoggedInsideAHookReachTheFileInTheirOrder) {
    makeProductFolder();
    enableLogging = true;
    {
        const HookCallbackScope hook;
        for (int i = 0; i < 20; ++i) {
            writeToLogfile(LOG_LEVEL_WARNING, "hook line " + std::to_string(i));
        }
    }
    const auto count = [this] {
        const std::string bytes = driver::readFile(logPath());
        return std::count(bytes.begin(), bytes.end(), '\n');
    };
    // Waits up to 5000 ms for a task to write all twenty lines, calling driver::pumpMessages while
    // it waits.
    ASSERT_TRUE(waits::waitUntil([&count] { return count() == 20; }, 5000, "twenty log lines",
                                 driver::pumpMessages, 10))
        << count();
    writeToLogfile(LOG_LEVEL_INFO, LOG_TIDY_COMPLETE);
    flushLogfile();
    std::string expected;
    for (int i = 0; i < 20; ++i) {
        // The .* after each line lets the next line's timestamp through. The pattern must end at
        // the file's end with the tidy line.
        expected += "\\[warning\\] hook line " + std::to_string(i) + "\r\n.*";
    }
    const std::string bytes = driver::readFile(logPath());
    EXPECT_TRUE(std::regex_search(
        bytes, std::regex(expected + "\\[info\\] Tidy complete\\. Ready to exit\\.\r\n$")))
        << bytes;
}

TEST_F(LogFileTest, ALineWrittenAfterQueuedOnesIsWrittenWithThemAfterThem) {
    makeProductFolder();
    enableLogging = true;
    {
        const HookCallbackScope hook;
        writeToLogfile(LOG_LEVEL_WARNING, "first from the hook");
        writeToLogfile(LOG_LEVEL_WARNING, "second from the hook");
    }
    // The two hook lines may still be queued here. This line must land after them, not before.
    writeToLogfile(LOG_LEVEL_INFO, "after the hook");
    flushLogfile();
    const std::string bytes = driver::readFile(logPath());
    const size_t first = bytes.find("first from the hook");
    const size_t second = bytes.find("second from the hook");
    const size_t after = bytes.find("after the hook");
    ASSERT_NE(after, std::string::npos) << bytes;
    EXPECT_LT(first, second);
    EXPECT_LT(second, after);
}

// No caller writes its own line, inside a hook or not: the main and input threads own hooks.
TEST_F(LogFileTest, ALineLoggedOutsideAHookIsWrittenByATaskSoonAfter) {
    makeProductFolder();
    enableLogging = true;
    writeToLogfile(LOG_LEVEL_INFO, LOG_INITIALISATION_COMPLETE);
    // No flush here: the line must show up on its own, written by a task.
    EXPECT_TRUE(waits::waitUntil(
        [this] {
            return driver::readFile(logPath()).find(LOG_INITIALISATION_COMPLETE) !=
                   std::string::npos;
        },
        5000, "the line in the log", driver::pumpMessages, 10));
}

TEST_F(LogFileTest, ServiceModeWritesAsTheSessionUser) {
    makeProductFolder();
    // Service mode writes into the session user's roaming folder, so that folder is pointed at the
    // scratch one.
    redirectUsersRoamingFolder(roaming_);
    Corvane::Instance()->serviceMode = true;
    enableLogging = true;
    writeToLogfile(LOG_LEVEL_INFO, LOG_TIDY_COMPLETE);
    flushLogfile();
    const std::string bytes = driver::readFile(logPath());
    EXPECT_NE(bytes.find("[info] Tidy complete. Ready to exit.\r\n"), std::string::npos) << bytes;
    HANDLE token = nullptr;
    // After the write the thread must hold no impersonation token, which shows the session-user
    // scope ended.
    EXPECT_FALSE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token));
}

}  // namespace
