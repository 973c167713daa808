#include "engine/settings.h"

#include <gtest/gtest.h>
#include <windows.h>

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
    void TearDown() override {
        setSettingsReplaceStep(nullptr);
        ScratchRoamingTest::TearDown();
    }
    std::wstring configPath() const { return product_ + L"\\CONFIG.ini"; }
    std::string expectedBytes(const SettingsState& state) const {
        return withCrLfLineEnds(buildSettingsText(state, currentMonitorIds(), "221"));
    }
};

TEST_F(SettingsFileTest, SaveCreatesTheFoldersAndWritesCrLfWithoutBom) {
    applySettings(fullState());
    ASSERT_FALSE(folderExists(roaming_));
    saveSettingsToINI();
    ASSERT_TRUE(folderExists(product_));
    const std::string bytes = driver::readFile(configPath());
    EXPECT_EQ(bytes.compare(0, 33, "default_installation_type=MULTI\r\n"), 0) << bytes;
    EXPECT_TRUE(allLinesEndWithCrLf(bytes));
    EXPECT_EQ(bytes, expectedBytes(fullState()));
    // Only the settings file is left in the folder: no copy from the way there.
    EXPECT_EQ(filesIn(product_), std::vector<std::wstring>{L"CONFIG.ini"});
}

TEST_F(SettingsFileTest, LoadReadsBackWhatSaveWrote) {
    applySettings(fullState());
    saveSettingsToINI();
    applySettings(SettingsState{});
    loadSettingsFromINI();
    EXPECT_EQ(snapshotSettings(), fullState());
}

TEST_F(SettingsFileTest, LoadNeverCreatesAFolderAndKeepsTheStartValues) {
    foundDefaultInstallationType = true;
    loadSettingsFromINI();
    EXPECT_FALSE(folderExists(roaming_));
    EXPECT_EQ(snapshotSettings(), SettingsState{});
}

TEST_F(SettingsFileTest, LoadAcceptsLfOnlyFiles) {
    CreateDirectoryW(roaming_.c_str(), nullptr);
    CreateDirectoryW(product_.c_str(), nullptr);
    ASSERT_TRUE(driver::writeFile(configPath(),
                                  "default_installation_type=MULTI\n"
                                  "run_at_logon=OFF\n"));
    loadSettingsFromINI();
    EXPECT_TRUE(foundDefaultInstallationType);
    EXPECT_TRUE(defaultInstallationMulti);
    EXPECT_FALSE(runAtLogon);
}

TEST_F(SettingsFileTest, SaveBeforeTheInstallationTypeIsKnownTouchesNothing) {
    foundDefaultInstallationType = false;
    saveSettingsToINI();
    EXPECT_FALSE(folderExists(roaming_));
}

TEST_F(SettingsFileTest, FailedReplaceLeavesTheOldFileByteForByte) {
    CreateDirectoryW(roaming_.c_str(), nullptr);
    CreateDirectoryW(product_.c_str(), nullptr);
    const std::string old = "default_installation_type=CLASSIC\r\nkept=\xff\x01 as it was\n";
    ASSERT_TRUE(driver::writeFile(configPath(), old));
    std::string newCopyContent;
    setSettingsReplaceStep([&newCopyContent](const std::wstring& newCopy, const std::wstring&) {
        newCopyContent = driver::readFile(newCopy);
        return false;
    });
    applySettings(fullState());
    saveSettingsToINI();
    // The whole new text reached the disk beside the old file, and was then given up.
    EXPECT_EQ(newCopyContent, expectedBytes(fullState()));
    EXPECT_EQ(driver::readFile(configPath()), old);
    EXPECT_EQ(filesIn(product_), std::vector<std::wstring>{L"CONFIG.ini"});
}

TEST_F(SettingsFileTest, ReplaceTakesTheWholeNewContent) {
    CreateDirectoryW(roaming_.c_str(), nullptr);
    CreateDirectoryW(product_.c_str(), nullptr);
    ASSERT_TRUE(driver::writeFile(configPath(), std::string(100000, 'x')));
    foundDefaultInstallationType = true;
    saveSettingsToINI();
    SettingsState expected;
    expected.foundDefaultInstallationType = true;
    EXPECT_EQ(driver::readFile(configPath()), expectedBytes(expected));
}

TEST_F(SettingsFileTest, PortableModeKeepsTheFileBesideTheProgram) {
    const std::wstring program = scratch_ + L"\\program";
    CreateDirectoryW(program.c_str(), nullptr);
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
    Corvane::Instance()->serviceMode = true;
    applySettings(fullState());
    saveSettingsToINI();
    EXPECT_EQ(driver::readFile(configPath()), expectedBytes(fullState()));
    HANDLE token = nullptr;
    EXPECT_FALSE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_TOKEN));
}

}  // namespace
