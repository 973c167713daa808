/*
 * Exercises writeToLogfile under a scratch roaming folder through the Windows API. Nothing is
 * written while logging is off, and logging never creates the folder it writes into. Each call
 * appends one timestamped, CR LF-terminated line after what the file already holds. In service
 * mode the line still reaches the file, and the thread is left with no impersonation token
 * afterwards.
 */
#include "engine/logfile.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <regex>

#include "engine/log_messages.h"
#include "settings_wine_fixture.h"

namespace {

// Adds the log path and a helper that creates both folder levels, since the logger only writes
// into a folder that already exists.
class LogFileTest : public ScratchRoamingTest {
  protected:
    std::wstring logPath() const { return product_ + L"\\logfile.txt"; }
    void makeProductFolder() {
        CreateDirectoryW(roaming_.c_str(), nullptr);
        CreateDirectoryW(product_.c_str(), nullptr);
    }
};

TEST_F(LogFileTest, LoggingOffWritesNothing) {
    makeProductFolder();
    enableLogging = false;
    writeToLogfile(LOG_LEVEL_INFO, LOG_INITIALISATION_COMPLETE);
    EXPECT_FALSE(driver::fileExists(logPath()));
}

TEST_F(LogFileTest, MissingFolderIsNeverCreated) {
    enableLogging = true;
    writeToLogfile(LOG_LEVEL_INFO, LOG_INITIALISATION_COMPLETE);
    // The outer roaming_ folder is checked, so neither level of the path may have been created.
    EXPECT_FALSE(folderExists(roaming_));
}

TEST_F(LogFileTest, AppendsOneExactLinePerCall) {
    makeProductFolder();
    ASSERT_TRUE(driver::writeFile(logPath(), "earlier line\r\n"));
    enableLogging = true;
    writeToLogfile(LOG_LEVEL_INFO, LOG_INITIALISATION_COMPLETE);
    writeToLogfile(LOG_LEVEL_WARNING, LOG_MOUSE_RAW_INPUT_FAILURE);
    // The date and time take the form YYYY-MM-DD HH:MM:SS, and regex_match must cover the whole
    // file, so any extra byte or missing CR fails the test.
    const std::string stamp = "\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}";
    const std::string bytes = driver::readFile(logPath());
    EXPECT_TRUE(std::regex_match(
        bytes,
        std::regex("earlier line\r\n" + stamp + " \\[info\\] Initialisation complete\\.\r\n" +
                   stamp +
                   " \\[warning\\] Mouse raw input failure\\? Reset hooks / listeners\\.\r\n")))
        << bytes;
}

TEST_F(LogFileTest, ServiceModeWritesAsTheSessionUser) {
    makeProductFolder();
    redirectUsersRoamingFolder(roaming_);
    Corvane::Instance()->serviceMode = true;
    enableLogging = true;
    writeToLogfile(LOG_LEVEL_INFO, LOG_TIDY_COMPLETE);
    const std::string bytes = driver::readFile(logPath());
    EXPECT_NE(bytes.find("[info] Tidy complete. Ready to exit.\r\n"), std::string::npos) << bytes;
    HANDLE token = nullptr;
    // OpenThreadToken failing shows the thread holds no impersonation token once the write has
    // returned.
    EXPECT_FALSE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token));
}

}  // namespace
