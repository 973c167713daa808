// The keyboard-hook library's install and uninstall rules, in the installing process.
#include "hooklib/key_hook.h"

#include <gtest/gtest.h>

#include <thread>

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

}  // namespace
