// The keyboard-hook library's install and uninstall rules, in the installing process, and the
// session's record it keeps for the hooked applications.
#include "hooklib/key_hook.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>

#include "tests/driver/driver.h"
#include "tests/hooklib/session_key_target.h"
#include "tests/input/raw_input/listener_fixtures_win32.h"

namespace {

HWND makeWindow() {
    return CreateWindowExA(0, "STATIC", "target", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

TEST(KeyHookLibrary, InstallsOnceAndUninstallsOnlyItsOwnHook) {
    HWND first = makeWindow();
    HWND second = makeWindow();
    EXPECT_TRUE(UninstallKeyHookDLL());  // nothing installed: nothing to do
    EXPECT_TRUE(InstallKeyHookDLL(first));
    EXPECT_FALSE(InstallKeyHookDLL(second));  // the first target stays
    EXPECT_TRUE(UninstallKeyHookDLL());
    EXPECT_TRUE(UninstallKeyHookDLL());
    EXPECT_TRUE(InstallKeyHookDLL(second));
    EXPECT_TRUE(UninstallKeyHookDLL());
    DestroyWindow(first);
    DestroyWindow(second);
}

TEST(KeyHookLibrary, HookOfAnEndedThreadIsClearedByTheNextUninstall) {
    HWND target = makeWindow();
    BOOL installed = FALSE;
    std::thread([&] { installed = InstallKeyHookDLL(target); }).join();
    ASSERT_TRUE(installed);
    // The system removed the hook with its thread, but the library still reads as installed.
    EXPECT_FALSE(InstallKeyHookDLL(target));
    EXPECT_TRUE(UninstallKeyHookDLL());
    EXPECT_TRUE(InstallKeyHookDLL(target));
    EXPECT_TRUE(UninstallKeyHookDLL());
    DestroyWindow(target);
}

TEST(KeyHookLibrary, TakesOnlyAWindowOfTheInstallingProcess) {
    EXPECT_FALSE(InstallKeyHookDLL(nullptr));
    EXPECT_FALSE(InstallKeyHookDLL(GetDesktopWindow()));  // the desktop's process, not ours
    HWND own = makeWindow();
    EXPECT_TRUE(InstallKeyHookDLL(own));
    EXPECT_TRUE(UninstallKeyHookDLL());
    DestroyWindow(own);
}

TEST(KeyHookLibrary, ATargetThatIsNoLongerAWindowDoesNotBlockANewInstall) {
    HWND gone = makeWindow();
    ASSERT_TRUE(InstallKeyHookDLL(gone));
    DestroyWindow(gone);
    HWND fresh = makeWindow();
    EXPECT_TRUE(InstallKeyHookDLL(fresh));
    EXPECT_FALSE(InstallKeyHookDLL(fresh));
    EXPECT_TRUE(UninstallKeyHookDLL());
    DestroyWindow(fresh);
}

TEST(KeyHookLibrary, TheSessionsRecordNamesTheInstallersWindowProcessAndThreadWhileInstalled) {
    ASSERT_FALSE(keytarget::sessionRecord());
    wintest::LoopThread installer([] {});
    HWND target = nullptr;
    BOOL installed = FALSE;
    installer.run([&] {
        target = makeWindow();
        installed = InstallKeyHookDLL(target);
    });
    ASSERT_TRUE(installed);

    const std::optional<KeyTargetRecord> record = keytarget::sessionRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->layout, KEY_TARGET_LAYOUT);
    EXPECT_EQ(keytarget::windowOf(*record), target);
    EXPECT_EQ(record->processId, GetCurrentProcessId());
    EXPECT_EQ(record->threadId, installer.threadId());
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    EXPECT_EQ(record->sessionId, session);
    const std::wstring folder(reinterpret_cast<const wchar_t*>(record->installerFolder),
                              record->folderLength);
    EXPECT_TRUE(driver::samePath(folder, driver::folderOfThisProgram() + L"\\"))
        << driver::narrow(folder);

    installer.run([&] {
        EXPECT_TRUE(UninstallKeyHookDLL());
        DestroyWindow(target);
    });
    EXPECT_FALSE(keytarget::sessionRecord());  // gone with the hook
}

// Another program that made the session's record first is never written to, and the program
// installs no hook beside it: the install is refused with ERROR_ALREADY_EXISTS.
TEST(KeyHookLibrary, ARecordAnotherProgramMadeFirstIsRefusedAndLeftAsItIs) {
    HANDLE squatted = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096,
                                         KEY_TARGET_MAPPING_LOCAL_NAME);
    ASSERT_NE(squatted, nullptr);
    auto* squattedRecord = static_cast<KeyTargetRecord*>(
        MapViewOfFile(squatted, FILE_MAP_WRITE, 0, 0, sizeof(KeyTargetRecord)));
    ASSERT_NE(squattedRecord, nullptr);
    squattedRecord->window = 0x5EC;
    HWND target = makeWindow();

    SetLastError(0);
    EXPECT_FALSE(InstallKeyHookDLL(target));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(squattedRecord->window, 0x5ECu);
    EXPECT_EQ(squattedRecord->layout, 0u);
    EXPECT_TRUE(UninstallKeyHookDLL());  // nothing of ours to remove
    EXPECT_EQ(squattedRecord->window, 0x5ECu);

    UnmapViewOfFile(squattedRecord);
    CloseHandle(squatted);
    EXPECT_TRUE(InstallKeyHookDLL(target));  // the name is free again
    EXPECT_TRUE(UninstallKeyHookDLL());
    DestroyWindow(target);
}

// Another program of this user in a process of its own: the typing application in one of its
// roles (see key_target_app.cpp), its results read from its file.
class OtherProgram {
  public:
    OtherProgram(const std::wstring& scenario, const wchar_t* role)
        : folder_(driver::scratchFolder(scenario)) {
        process_ = driver::startProcess(driver::folderOfThisProgram() + L"\\key_target_app.exe",
                                        std::wstring(role) + L" \"" + file() + L"\"");
    }
    ~OtherProgram() {
        driver::killProcess(process_);
        driver::removeTree(folder_);
    }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    // The rest of the first line that begins with the word; waits for it.
    std::string result(const std::string& word, DWORD timeoutMs = 10000) const {
        std::string found;
        driver::pumpUntil(
            [&] {
                std::istringstream text(driver::readFile(file()));
                for (std::string line; std::getline(text, line);) {
                    if (line.compare(0, word.size() + 1, word + " ") == 0) {
                        found = line.substr(word.size() + 1);
                        return true;
                    }
                }
                return false;
            },
            timeoutMs);
        return found;
    }
    DWORD processId() const { return GetProcessId(process_); }
    // Ends it the way a crash or Task Manager would: nothing of it runs any more.
    void kill() {
        driver::killProcess(process_);
        process_ = nullptr;
    }
    // Ends it by closing its window: its threads end, and their hooks with them at once (Wine
    // keeps the hooks of a killed process in the chain for some seconds, where the next tests
    // would meet them).
    void close() {
        HWND window = nullptr;
        driver::pumpUntil([&] { return (window = windowOfProcess()) != nullptr; }, 5000);
        if (window == nullptr || !PostMessageA(window, WM_CLOSE, 0, 0) ||
            WaitForSingleObject(process_, 5000) != WAIT_OBJECT_0) {
            ADD_FAILURE() << "the other program did not end when its window closed";
        }
        kill();
    }

  private:
    HWND windowOfProcess() const {
        for (HWND window = FindWindowA("CvnKeyTarget", nullptr); window != nullptr;
             window = FindWindowExA(nullptr, window, "CvnKeyTarget", nullptr)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == processId()) {
                return window;
            }
        }
        return nullptr;
    }
    std::wstring file() const { return folder_ + L"\\results.txt"; }
    std::wstring folder_;
    HANDLE process_ = nullptr;
};

// Any program may read the record, so one can hold it open while the program that made it ends.
// A restarted program does not wait for that program to let go: the record of a copy that
// ended is taken over where the program can open it for writing, and one whose copy still runs
// is tried again later. (Only SYSTEM, the program under the launcher service, can open a
// record of the current kind for writing; an earlier copy's access list let its account write.)
TEST(KeyHookLibrary, ARecordLeftByACopyThatEndedIsTakenOverAndOneStillInUseIsTriedLater) {
    OtherProgram earlier(L"record_earlier_copy", L"/leave-record");
    ASSERT_EQ(earlier.result("left"), "1");
    HANDLE held = OpenFileMappingW(FILE_MAP_READ, FALSE, KEY_TARGET_MAPPING_LOCAL_NAME);
    ASSERT_NE(held, nullptr);

    HWND target = makeWindow();
    SetLastError(0);
    EXPECT_FALSE(InstallKeyHookDLL(target));  // the earlier copy still runs
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BUSY));
    EXPECT_EQ(keytarget::sessionRecord()->processId, earlier.processId());

    earlier.kill();
    EXPECT_TRUE(InstallKeyHookDLL(target));
    const std::optional<KeyTargetRecord> taken = keytarget::sessionRecord();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->processId, GetCurrentProcessId());
    EXPECT_EQ(keytarget::windowOf(*taken), target);
    EXPECT_TRUE(UninstallKeyHookDLL());
    CloseHandle(held);
    DestroyWindow(target);
}

// A record of the current kind that another process's copy made: this program cannot open it
// for writing, so it is tried again later even once that copy has ended.
TEST(KeyHookLibrary, ARecordAnotherCopyMadeIsNotWrittenByThisOneAndTriedLater) {
    OtherProgram other(L"record_other_copy", L"/install");
    ASSERT_EQ(other.result("installed"), "1");
    HANDLE held = OpenFileMappingW(FILE_MAP_READ, FALSE, KEY_TARGET_MAPPING_LOCAL_NAME);
    ASSERT_NE(held, nullptr);
    const DWORD otherProcess = other.processId();
    other.close();

    HWND target = makeWindow();
    SetLastError(0);
    EXPECT_FALSE(InstallKeyHookDLL(target));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BUSY));
    EXPECT_EQ(keytarget::sessionRecord()->processId, otherProcess);  // left as it was
    CloseHandle(held);
    EXPECT_TRUE(InstallKeyHookDLL(target));  // let go: the name is free again
    EXPECT_TRUE(UninstallKeyHookDLL());
    DestroyWindow(target);
}

// Only SYSTEM may open the record for writing: another program of the same user can neither
// write it, nor rewrite its access list, nor take it over, through any handle it can get.
TEST(KeyHookLibrary, AnotherProgramOfTheSameUserCannotWriteTheRecordOrChangeItsAccessList) {
    HWND target = makeWindow();
    ASSERT_TRUE(InstallKeyHookDLL(target));
    OtherProgram prober(L"record_prober", L"/probe");
    EXPECT_EQ(prober.result("read"), "0");  // every application reads it
    EXPECT_EQ(prober.result("write"), std::to_string(ERROR_ACCESS_DENIED));
    EXPECT_EQ(prober.result("set-dac"), std::to_string(ERROR_ACCESS_DENIED));
    // Not shown here: Wine gives an object's owner WRITE_DAC and WRITE_OWNER whatever the OWNER
    // RIGHTS entry says, so only the host test shows that the owner cannot rewrite the list.
    const std::optional<KeyTargetRecord> record = keytarget::sessionRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(keytarget::windowOf(*record), target);
    EXPECT_TRUE(UninstallKeyHookDLL());
    DestroyWindow(target);
}

}  // namespace
