// The keyboard-hook library's install and uninstall rules, in the installing process, and the
// session's record it keeps for the hooked applications.
#include "hooklib/key_hook.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "tests/driver/driver.h"
#include "tests/hooklib/session_key_target.h"
#include "tests/input/listener_fixtures_win32.h"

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

}  // namespace
