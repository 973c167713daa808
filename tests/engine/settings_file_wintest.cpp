/*
 * Tests saving and loading the settings file through the Windows file API, with APPDATA redirected
 * into a scratch folder and the program state reset by ScratchRoamingTest. File bytes are compared
 * against buildSettingsText output converted to CR LF ends. A save first writes the whole text to
 * a copy beside CONFIG.ini, then replaces the file through a step that setSettingsReplaceStep can
 * swap out. The tests check that a failed replace keeps the old bytes and that a load removes
 * leftover copies. They also check that portable and service modes use the right folder and leave
 * the thread with no impersonation token.
 */
#include "engine/settings.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/settings_build.h"
#include "engine/settings_file_win32.h"
#include "engine/settings_parse.h"
#include "monitors/monitor_rects.h"
#include "settings_fixtures.h"
#include "settings_wine_fixture.h"

namespace {

using namespace fixtures;

class SettingsFileTest : public ScratchRoamingTest {
  protected:
    // Clears the replace-step hook so a failing step set by one test cannot reach the next, and
    // does so before the base class removes the scratch tree.
    void TearDown() override {
        setSettingsReplaceStep(nullptr);
        ScratchRoamingTest::TearDown();
    }
    std::wstring configPath() const { return product_ + L"\\CONFIG.ini"; }
    std::string expectedBytes(const SettingsState& state) const {
        // Builds the expected bytes with the same text builder, the current monitor ids and the
        // same third argument the save is expected to pass, so the tests compare where the file
        // lands and how its lines end.
        return withCrLfLineEnds(buildSettingsText(state, currentMonitorIds(), "221"));
    }
};

TEST_F(SettingsFileTest, SaveCreatesTheFoldersAndWritesCrLfWithoutBom) {
    applySettings(fullState());
    // The folders must not exist yet, so the next assertion proves the save created both levels.
    ASSERT_FALSE(folderExists(roaming_));
    saveSettingsToINI();
    ASSERT_TRUE(folderExists(product_));
    const std::string bytes = driver::readFile(configPath());
    // 33 is the length of the first line including CR LF, and comparing from offset 0 also shows
    // that no byte order mark precedes it.
    EXPECT_EQ(bytes.compare(0, 33, "default_installation_type=MULTI\r\n"), 0) << bytes;
    EXPECT_TRUE(allLinesEndWithCrLf(bytes));
    EXPECT_EQ(bytes, expectedBytes(fullState()));
    // Only the settings file is left in the folder: no copy from the way there.
    EXPECT_EQ(filesIn(product_), std::vector<std::wstring>{L"CONFIG.ini"});
}

TEST_F(SettingsFileTest, LoadReadsBackWhatSaveWrote) {
    applySettings(fullState());
    saveSettingsToINI();
    // Resetting to defaults between save and load makes the final equality prove the values came
    // from the file.
    applySettings(SettingsState{});
    loadSettingsFromINI();
    EXPECT_EQ(snapshotSettings(), fullState());
}

TEST_F(SettingsFileTest, LoadNeverCreatesAFolderAndKeepsTheStartValues) {
    foundDefaultInstallationType = true;
    loadSettingsFromINI();
    // Unlike a save, a load with no file must not create even the roaming folder.
    EXPECT_FALSE(folderExists(roaming_));
    EXPECT_EQ(snapshotSettings(), SettingsState{});
}

TEST_F(SettingsFileTest, LoadAcceptsLfOnlyFiles) {
    CreateDirectoryW(roaming_.c_str(), nullptr);
    CreateDirectoryW(product_.c_str(), nullptr);
    // Written with bare LF ends, unlike what a save produces, so the load must split lines on LF
    // alone.
    ASSERT_TRUE(driver::writeFile(configPath(),
                                  "default_installation_type=MULTI\n"
                                  "run_at_logon=OFF\n"));
    loadSettingsFromINI();
    EXPECT_TRUE(foundDefaultInstallationType);
    EXPECT_TRUE(defaultInstallationMulti);
    EXPECT_FALSE(runAtLogon);
}

TEST_F(SettingsFileTest, SaveBeforeTheInstallationTypeIsKnownTouchesNothing) {
    // With the installation type not yet found, the save must not create even the roaming folder.
    foundDefaultInstallationType = false;
    saveSettingsToINI();
    EXPECT_FALSE(folderExists(roaming_));
}

TEST_F(SettingsFileTest, FailedReplaceLeavesTheOldFileByteForByte) {
    CreateDirectoryW(roaming_.c_str(), nullptr);
    CreateDirectoryW(product_.c_str(), nullptr);
    // The old file mixes CR LF with a bare LF and holds bytes that are not plain text, so any
    // rewrite or re-encoding would change it.
    const std::string old = "default_installation_type=CLASSIC\r\nkept=\xff\x01 as it was\n";
    ASSERT_TRUE(driver::writeFile(configPath(), old));
    std::string newCopyContent;
    // The hook stands in for the replace step: it records what the new copy holds and returns
    // false to report failure, so CONFIG.ini must stay as it was.
    setSettingsReplaceStep([&newCopyContent](const std::wstring& newCopy, const std::wstring&) {
        newCopyContent = driver::readFile(newCopy);
        return false;
    });
    applySettings(fullState());
    saveSettingsToINI();
    // The whole new text reached the disk beside the old file, and was then given up.
    EXPECT_EQ(newCopyContent, expectedBytes(fullState()));
    EXPECT_EQ(driver::readFile(configPath()), old);
    // No copy is left; the log (on in this state) says the save was given up.
    std::vector<std::wstring> left = filesIn(product_);
    std::sort(left.begin(), left.end());
    // Sorted, because FindFirstFileW gives no guaranteed order.
    EXPECT_EQ(left, (std::vector<std::wstring>{L"CONFIG.ini", L"logfile.txt"}));
    EXPECT_NE(driver::readFile(product_ + L"\\logfile.txt")
                  .find("Settings not saved: CONFIG.ini left unchanged."),
              std::string::npos);
}

// Copies planted under every name earlier versions tried for this process, and kept there
// read-only, take no name a save needs.
TEST_F(SettingsFileTest, PlantedClashingCopiesDoNotStopASave) {
    CreateDirectoryW(roaming_.c_str(), nullptr);
    CreateDirectoryW(product_.c_str(), nullptr);
    // The stem is CONFIG.ini.<this process id>-, the same pattern as the copies removed at start;
    // names 0 to 15 are planted.
    const std::wstring stem = configPath() + L"." + std::to_wstring(GetCurrentProcessId()) + L"-";
    std::vector<std::wstring> planted;
    for (int n = 0; n < 16; ++n) {
        planted.push_back(stem + std::to_wstring(n) + L".tmp");
        ASSERT_TRUE(driver::writeFile(planted.back(), "planted"));
        // Read-only, so a save that tried to overwrite or delete one of these names would fail.
        SetFileAttributesW(planted.back().c_str(), FILE_ATTRIBUTE_READONLY);
    }
    applySettings(fullState());
    saveSettingsToINI();
    EXPECT_EQ(driver::readFile(configPath()), expectedBytes(fullState()));
    // Clearing the read-only attribute lets TearDown remove the scratch folder with these files in
    // it.
    for (const std::wstring& name : planted) {
        SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

// A save killed in an earlier run left its copy; the next start removes it, and only such copies.
TEST_F(SettingsFileTest, StartRemovesCopiesWhoseWriterIsGone) {
    CreateDirectoryW(roaming_.c_str(), nullptr);
    CreateDirectoryW(product_.c_str(), nullptr);
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    // Runs this test binary again with only --gtest_list_tests, which lists the tests and exits,
    // to get the id of a process that has certainly ended.
    HANDLE ended = driver::startProcess(self, L"--gtest_list_tests");
    ASSERT_NE(ended, nullptr);
    const DWORD endedId = GetProcessId(ended);
    // Waits up to 20000 ms for that process to finish.
    ASSERT_TRUE(driver::finishProcess(ended, 20000).finished);
    const std::string settings = "default_installation_type=MULTI\r\n";
    ASSERT_TRUE(driver::writeFile(configPath(), settings));
    // The copies named for the ended process and for this process are both expected to be removed;
    // the .bak file and a .tmp with another base name must stay.
    for (const std::wstring& name :
         {L"CONFIG.ini." + std::to_wstring(endedId) + L"-3.tmp",
          L"CONFIG.ini." + std::to_wstring(GetCurrentProcessId()) + L"-0.tmp",
          std::wstring(L"CONFIG.ini.bak"), std::wstring(L"notes.1-1.tmp")}) {
        ASSERT_TRUE(driver::writeFile(product_ + L"\\" + name, std::string(4096, 'x')));
    }
    loadSettingsFromINI();
    EXPECT_TRUE(defaultInstallationMulti);
    std::vector<std::wstring> left = filesIn(product_);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left,
              (std::vector<std::wstring>{L"CONFIG.ini", L"CONFIG.ini.bak", L"notes.1-1.tmp"}));
    // The load removes copies only and leaves CONFIG.ini itself byte for byte.
    EXPECT_EQ(driver::readFile(configPath()), settings);
}

TEST_F(SettingsFileTest, ReplaceTakesTheWholeNewContent) {
    CreateDirectoryW(roaming_.c_str(), nullptr);
    CreateDirectoryW(product_.c_str(), nullptr);
    // 100000 bytes is far longer than the new text, so a replace that wrote over the old file in
    // place would leave its tail behind.
    ASSERT_TRUE(driver::writeFile(configPath(), std::string(100000, 'x')));
    foundDefaultInstallationType = true;
    saveSettingsToINI();
    SettingsState expected;
    // The save above ran with default settings plus this one flag, so only the flag differs from
    // defaults.
    expected.foundDefaultInstallationType = true;
    EXPECT_EQ(driver::readFile(configPath()), expectedBytes(expected));
}

TEST_F(SettingsFileTest, PortableModeKeepsTheFileBesideTheProgram) {
    const std::wstring program = scratch_ + L"\\program";
    CreateDirectoryW(program.c_str(), nullptr);
    // Portable mode takes the folder from programFolder instead of APPDATA, so roaming_ must never
    // be created.
    Corvane::Instance()->portableMode = true;
    Corvane::Instance()->programFolder = program;
    applySettings(fullState());
    saveSettingsToINI();
    EXPECT_EQ(driver::readFile(program + L"\\CONFIG.ini"), expectedBytes(fullState()));
    EXPECT_FALSE(folderExists(roaming_));
    applySettings(SettingsState{});
    loadSettingsFromINI();
    EXPECT_EQ(snapshotSettings(), fullState());
}

TEST_F(SettingsFileTest, ServiceModeSavesAsTheSessionUserAndRevertsAfterwards) {
    // SetUp cleared userSid, and the test still expects the file under the redirected APPDATA.
    Corvane::Instance()->serviceMode = true;
    applySettings(fullState());
    saveSettingsToINI();
    EXPECT_EQ(driver::readFile(configPath()), expectedBytes(fullState()));
    HANDLE token = nullptr;
    EXPECT_FALSE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token));
    // ERROR_NO_TOKEN shows that the thread holds no impersonation token after the save returns.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_TOKEN));
}

}  // namespace
