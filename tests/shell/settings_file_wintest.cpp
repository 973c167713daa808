#include "shell/settings.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "monitors/monitor_rects.h"
#include "shell/settings_file_win32.h"
#include "state/log_messages.h"
#include "state/logfile.h"
#include "state/settings_build.h"
#include "state/settings_format.h"
#include "state/settings_parse.h"
#include "support/utils.h"
#include "tests/state/settings_fixtures.h"
#include "tests/state/settings_wine_fixture.h"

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
    // No copy is left; the log (on in this state) says the save was given up.
    flushLogfile();
    std::vector<std::wstring> left = filesIn(product_);
    std::sort(left.begin(), left.end());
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
    const std::wstring stem = configPath() + L"." + std::to_wstring(GetCurrentProcessId()) + L"-";
    std::vector<std::wstring> planted;
    for (int n = 0; n < 16; ++n) {
        planted.push_back(stem + std::to_wstring(n) + L".tmp");
        ASSERT_TRUE(driver::writeFile(planted.back(), "planted"));
        SetFileAttributesW(planted.back().c_str(), FILE_ATTRIBUTE_READONLY);
    }
    applySettings(fullState());
    saveSettingsToINI();
    EXPECT_EQ(driver::readFile(configPath()), expectedBytes(fullState()));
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
    HANDLE ended = driver::startProcess(self, L"--gtest_list_tests");
    ASSERT_NE(ended, nullptr);
    const DWORD endedId = GetProcessId(ended);
    ASSERT_TRUE(driver::finishProcess(ended, 20000).finished);
    const std::string settings = "default_installation_type=MULTI\r\n";
    ASSERT_TRUE(driver::writeFile(configPath(), settings));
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
    EXPECT_EQ(driver::readFile(configPath()), settings);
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
    redirectUsersRoamingFolder(roaming_);
    Corvane::Instance()->serviceMode = true;
    applySettings(fullState());
    saveSettingsToINI();
    EXPECT_EQ(driver::readFile(configPath()), expectedBytes(fullState()));
    HANDLE token = nullptr;
    EXPECT_FALSE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_TOKEN));
}

// A roaming folder redirected to the home share, named with a variable the registry rule
// cannot expand: service mode asks the shell for the session user's folder, and reads and
// writes CONFIG.ini there as that user.
TEST_F(SettingsFileTest, ServiceModeReadsAndWritesTheSessionUsersRedirectedFolder) {
    const std::wstring share = scratch_ + L"\\share";
    struct HomeShare {
        explicit HomeShare(const std::wstring& folder) {
            SetEnvironmentVariableW(L"HOMESHARE", folder.c_str());
        }
        ~HomeShare() { SetEnvironmentVariableW(L"HOMESHARE", nullptr); }
    } homeShare(share);
    const std::wstring redirected = redirectUsersRoamingFolder(L"%HOMESHARE%\\AppData\\Roaming");
    ASSERT_EQ(redirected, share + L"\\AppData\\Roaming");
    Corvane* program = Corvane::Instance();
    program->serviceMode = true;
    program->userSid = driver::widen(GetCurrentProcessSid());
    EXPECT_EQ(GetRoamingAppDataFromSid(program->userSid), L"%HOMESHARE%\\AppData\\Roaming");
    EXPECT_EQ(GetRoamingAppData(program->userSid, program->serviceMode), redirected);
    applySettings(fullState());
    saveSettingsToINI();
    EXPECT_EQ(driver::readFile(redirected + L"\\Corvane\\CONFIG.ini"), expectedBytes(fullState()));
    EXPECT_FALSE(folderExists(roaming_));  // the service account's own folder stays untouched
    applySettings(SettingsState{});
    loadSettingsFromINI();
    EXPECT_EQ(snapshotSettings(), fullState());
    HANDLE token = nullptr;
    EXPECT_FALSE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token));
}

// Hand-edited files: CR-only line ends, and the Keyboard Assignments end marker missing. The
// repair is logged once.
TEST_F(SettingsFileTest, LoadReadsCrOnlyAndUnterminatedFilesAndLogsTheRepairOnce) {
    const std::string written = buildSettingsText(fullState(), currentMonitorIds(), "221");
    std::string crOnly = written;
    std::replace(crOnly.begin(), crOnly.end(), '\n', '\r');
    std::string unterminated = withCrLfLineEnds(written);
    const std::string endMarker = std::string(KEYBOARD_SECTION_END) + "\r\n";
    unterminated.erase(unterminated.find(endMarker), endMarker.size());
    CreateDirectoryW(roaming_.c_str(), nullptr);
    CreateDirectoryW(product_.c_str(), nullptr);
    for (const auto& [file, repaired] :
         {std::make_pair(crOnly, false), std::make_pair(unterminated, true)}) {
        ASSERT_TRUE(driver::writeFile(configPath(), file));
        DeleteFileW((product_ + L"\\logfile.txt").c_str());
        applySettings(SettingsState{});
        enableLogging = false;
        loadSettingsFromINI();
        EXPECT_EQ(snapshotSettings(), fullState()) << repaired;
        flushLogfile();
        const std::string log = driver::readFile(product_ + L"\\logfile.txt");
        const std::string line = LOG_SETTINGS_REPAIRED;
        EXPECT_EQ(log.find(line) != std::string::npos, repaired) << log;
        EXPECT_EQ(log.find(line), log.rfind(line)) << log;
    }
}

// Holds CONFIG.ini open as a virus scanner does while it looks at it.
class HeldFile {
  public:
    explicit HeldFile(const std::wstring& path, DWORD share)
        : handle_(CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~HeldFile() { release(); }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    bool held() const { return handle_ != INVALID_HANDLE_VALUE; }
    void release() {
        if (held()) {
            CloseHandle(handle_);
            handle_ = INVALID_HANDLE_VALUE;
        }
    }

  private:
    HANDLE handle_;
};

// The first attempt to replace the file meets it held and is refused; the scanner then lets go,
// and the save tries again and succeeds.
TEST_F(SettingsFileTest, ASaveTriesAgainWhileAnotherProgramHoldsTheFile) {
    CreateDirectoryW(roaming_.c_str(), nullptr);
    CreateDirectoryW(product_.c_str(), nullptr);
    ASSERT_TRUE(driver::writeFile(configPath(), "default_installation_type=CLASSIC\r\n"));
    HeldFile scanner(configPath(), FILE_SHARE_READ);
    ASSERT_TRUE(scanner.held());
    std::vector<DWORD> errors;
    setSettingsReplaceStep([&](const std::wstring& newCopy, const std::wstring& target) {
        const bool moved = moveOverTarget(newCopy, target);
        const DWORD error = GetLastError();
        errors.push_back(moved ? ERROR_SUCCESS : error);
        scanner.release();
        SetLastError(error);
        return moved;
    });
    applySettings(fullState());
    saveSettingsToINI();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(errors[0] == ERROR_SHARING_VIOLATION || errors[0] == ERROR_ACCESS_DENIED)
        << errors[0];
    EXPECT_EQ(errors[1], static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(driver::readFile(configPath()), expectedBytes(fullState()));
    EXPECT_EQ(filesIn(product_), std::vector<std::wstring>{L"CONFIG.ini"});
}

// A save that would write the bytes the file holds leaves the file alone: a flood of saves
// (session notices anyone can post) costs no writes.
TEST_F(SettingsFileTest, ASaveOfTheBytesAlreadyInTheFileWritesNothing) {
    int replaced = 0;
    setSettingsReplaceStep([&replaced](const std::wstring& newCopy, const std::wstring& target) {
        ++replaced;
        return moveOverTarget(newCopy, target);
    });
    applySettings(fullState());
    saveSettingsToINI();
    ASSERT_EQ(replaced, 1);
    for (int i = 0; i < 20; ++i) {
        saveSettingsToINI();
    }
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(filesIn(product_), std::vector<std::wstring>{L"CONFIG.ini"});
    runAtLogon = !runAtLogon;  // a real change is written
    saveSettingsToINI();
    EXPECT_EQ(replaced, 2);
    SettingsState changed = fullState();
    changed.runAtLogon = !changed.runAtLogon;
    EXPECT_EQ(driver::readFile(configPath()), expectedBytes(changed));
}

// Held for longer than the save waits: the save gives up, keeps the old file and logs it.
TEST_F(SettingsFileTest, ASaveGivesUpAfterAFewAttemptsAndLogs) {
    CreateDirectoryW(roaming_.c_str(), nullptr);
    CreateDirectoryW(product_.c_str(), nullptr);
    const std::string old = "default_installation_type=CLASSIC\r\n";
    ASSERT_TRUE(driver::writeFile(configPath(), old));
    int attempts = 0;
    setSettingsReplaceStep([&attempts](const std::wstring& newCopy, const std::wstring& target) {
        ++attempts;
        return moveOverTarget(newCopy, target);
    });
    {
        HeldFile scanner(configPath(), FILE_SHARE_READ);
        ASSERT_TRUE(scanner.held());
        applySettings(fullState());
        saveSettingsToINI();
    }
    EXPECT_EQ(attempts, FILE_STEP_ATTEMPTS);
    EXPECT_EQ(driver::readFile(configPath()), old);
    flushLogfile();
    EXPECT_NE(driver::readFile(product_ + L"\\logfile.txt").find(LOG_SETTINGS_NOT_SAVED),
              std::string::npos);
}

// A file that exists but cannot be opened at start is not written over by this run's saves,
// which hold start values instead of the user's settings.
TEST_F(SettingsFileTest, AFileThatCouldNotBeReadIsNotWrittenOver) {
    CreateDirectoryW(roaming_.c_str(), nullptr);
    CreateDirectoryW(product_.c_str(), nullptr);
    const std::string users = withCrLfLineEnds(buildSettingsText(fullState(), {}, "221"));
    ASSERT_TRUE(driver::writeFile(configPath(), users));
    enableLogging = true;
    {
        HeldFile exclusive(configPath(), 0);
        ASSERT_TRUE(exclusive.held());
        loadSettingsFromINI();
    }
    EXPECT_FALSE(foundDefaultInstallationType);
    foundDefaultInstallationType = true;  // as the first-run dialog would set it
    saveSettingsToINI();
    EXPECT_EQ(driver::readFile(configPath()), users);
    flushLogfile();
    const std::string log = driver::readFile(product_ + L"\\logfile.txt");
    EXPECT_NE(log.find(LOG_SETTINGS_NOT_READ), std::string::npos) << log;
    EXPECT_NE(log.find(LOG_SETTINGS_NOT_SAVED), std::string::npos) << log;
    // The next start reads the file again, and saves again.
    loadSettingsFromINI();
    EXPECT_EQ(snapshotSettings(), fullState());
}

}  // namespace
