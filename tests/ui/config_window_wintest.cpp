// The configuration window inside the test process: opening and closing leaves no objects
// behind, requests never wait for the window's thread, pairing is refused while paused, and
// Restore Defaults destroys the ghost-pointer windows it takes away.
#include "engine/window_names.h"
#include "ui/config_window_win32.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <mutex>

#include "engine/globals.h"
#include "input/listener_windows_win32.h"
#include "input/listeners.h"
#include "support/restracker.h"
#include "tests/driver/driver.h"
#include "tests/engine/settings_wine_fixture.h"
#include "tests/support/process_usage_win32.h"
#include "ui/config_controls.h"
#include "ui/window_classes_win32.h"

namespace {

constexpr DWORD WAIT_MS = 5000;

// What the process holds. Under Wine the system's GDI and USER object counts read 0; the windows
// of the process and the resource tracker's records (the GDI objects the program makes) are
// counted beside them. (The process's GDI handle table is no help here: under Wine it also holds
// the window system's own display contexts, which grow by about one every five openings.)
struct Usage {
    DWORD gdiObjects = 0;
    DWORD userObjects = 0;
    DWORD handles = 0;
    int threads = 0;
    int windows = 0;
    size_t trackedResources = 0;
};

BOOL CALLBACK countChild(HWND, LPARAM count) {
    *reinterpret_cast<int*>(count) += 1;
    return TRUE;
}

int windowsOfThisProcess() {
    int count = 0;
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            if (process == GetCurrentProcessId()) {
                countChild(window, data);
                EnumChildWindows(window, countChild, data);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

Usage usageNow() {
    Usage usage;
    usage.gdiObjects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    usage.userObjects = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    usage.handles = wintest::handlesOfThisProcess();
    usage.threads = wintest::threadsOfThisProcess();
    usage.windows = windowsOfThisProcess();
    std::lock_guard<std::mutex> lock(g_resourcesMutex);
    usage.trackedResources = g_resources.size();
    return usage;
}

HWND configWindow() {
    return static_cast<HWND>(guiWnd.load());
}

class ConfigWindowInProcess : public ScratchRoamingTest {
  protected:
    void SetUp() override {
        ScratchRoamingTest::SetUp();
        static HWND tray = registerClassesAndCreateTrayWindow(GetModuleHandleA(nullptr), nullptr);
        (void)tray;
        foundDefaultInstallationType = true;
        programPaused = false;
        assignKeyboardPhase = AssignKeyboardPhase::None;
    }
    void TearDown() override {
        if (HWND window = configWindow()) {
            PostMessageA(window, WM_CLOSE, 0, 0);
            waitUntilClosed();
        }
        ScratchRoamingTest::TearDown();
    }

    static HWND open() {
        openOrShowGUI();
        driver::pumpUntil([] { return configWindow() != nullptr; }, WAIT_MS);
        return configWindow();
    }
    // The configuration thread has left its loop once its task is done.
    static bool waitUntilClosed() {
        return futConfigurator.valid() &&
               futConfigurator.wait_for(std::chrono::milliseconds(WAIT_MS)) ==
                   std::future_status::ready &&
               configWindow() == nullptr;
    }
    static bool openAndClose() {
        HWND window = open();
        return window != nullptr && PostMessageA(window, WM_CLOSE, 0, 0) && waitUntilClosed();
    }
};

TEST_F(ConfigWindowInProcess, OpenedAndClosedAHundredTimesLeavesNothingBehind) {
    for (int i = 0; i < 5; ++i) {  // the first openings load what stays for the process's life
        ASSERT_TRUE(openAndClose());
    }
    const Usage before = usageNow();
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(openAndClose()) << "round " << i;
    }
    // A thread that has just left its loop may still be on its way out.
    driver::pumpUntil([&] { return wintest::threadsOfThisProcess() <= before.threads; }, WAIT_MS);
    const Usage after = usageNow();
    std::printf(
        "gdi %lu->%lu user %lu->%lu handles %lu->%lu threads %d->%d windows %d->%d "
        "tracked %zu->%zu\n",
        before.gdiObjects, after.gdiObjects, before.userObjects, after.userObjects, before.handles,
        after.handles, before.threads, after.threads, before.windows, after.windows,
        before.trackedResources, after.trackedResources);
    EXPECT_LE(after.gdiObjects, before.gdiObjects + 2);
    EXPECT_LE(after.userObjects, before.userObjects + 2);
    EXPECT_LE(after.handles, before.handles + 5);
    EXPECT_LE(after.threads, before.threads);
    EXPECT_EQ(after.windows, before.windows);
    EXPECT_EQ(after.trackedResources, before.trackedResources);
}

TEST_F(ConfigWindowInProcess, RequestsWhileItOpensOrIsOpenNeverWaitAndMakeOneWindow) {
    // Both requests return although the first window's thread runs on.
    auto first = std::async(std::launch::async, [] { openOrShowGUI(); });
    auto second = std::async(std::launch::async, [] { openOrShowGUI(); });
    ASSERT_EQ(first.wait_for(std::chrono::milliseconds(WAIT_MS)), std::future_status::ready);
    ASSERT_EQ(second.wait_for(std::chrono::milliseconds(WAIT_MS)), std::future_status::ready);
    ASSERT_TRUE(driver::pumpUntil([] { return configWindow() != nullptr; }, WAIT_MS));
    HWND window = configWindow();
    ShowWindow(window, SW_HIDE);  // as behind the About window
    auto third = std::async(std::launch::async, [] { openOrShowGUI(); });
    ASSERT_EQ(third.wait_for(std::chrono::milliseconds(WAIT_MS)), std::future_status::ready);
    EXPECT_TRUE(driver::pumpUntil([&] { return IsWindowVisible(window) != FALSE; }, WAIT_MS));
    int windows = 0;
    for (HWND w = FindWindowExA(nullptr, nullptr, CONFIG_WINDOW_CLASS, nullptr); w;
         w = FindWindowExA(nullptr, w, CONFIG_WINDOW_CLASS, nullptr)) {
        windows += 1;
    }
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(configWindow(), window);
}

TEST_F(ConfigWindowInProcess, PairingIsRefusedWhilePausedOrWithoutMultiKeyboard) {
    multiMouseEnabled = true;
    multiKeyboardEnabled = true;
    HWND window = open();
    ASSERT_NE(window, nullptr);
    auto phase = [] { return assignKeyboardPhase.load(); };
    programPaused = true;
    SendMessageA(window, WM_COMMAND, ConfigId::ASSIGN_KEYBOARDS, 0);
    EXPECT_EQ(phase(), AssignKeyboardPhase::None);
    EXPECT_TRUE(IsWindowVisible(window));
    programPaused = false;
    multiKeyboardEnabled = false;
    SendMessageA(window, WM_COMMAND, ConfigId::ASSIGN_KEYBOARDS, 0);
    EXPECT_EQ(phase(), AssignKeyboardPhase::None);
    multiKeyboardEnabled = true;
    SendMessageA(window, WM_COMMAND, ConfigId::ASSIGN_KEYBOARDS, 0);
    EXPECT_EQ(phase(), AssignKeyboardPhase::SelectKb);
    EXPECT_FALSE(IsWindowVisible(window));
}

TEST_F(ConfigWindowInProcess, RestoreDefaultsDestroysTheGhostPointerWindowsItForgets) {
    // Mouse 0's ghost windows, owned by this thread as they are by the mouse-input thread.
    HWND normal = createHiddenToolWindow(GHOST_POINTER_CLASS, GHOST_POINTER_TITLE);
    HWND inverted = createHiddenToolWindow(GHOST_POINTER_CLASS, GHOST_POINTER_TITLE);
    ghostCursorWnds[0] = normal;
    ghostCursorWndsInv[0] = inverted;
    mouseCount = 1;
    HWND window = open();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(PostMessageA(GetDlgItem(window, ConfigId::RESTORE_DEFAULTS), BM_CLICK, 0, 0));
    ASSERT_TRUE(driver::answerMessageBox(GetCurrentProcessId(),
                                         "Confirm Reset All Settings to Defaults", IDYES, WAIT_MS));
    EXPECT_TRUE(
        driver::pumpUntil([&] { return !IsWindow(normal) && !IsWindow(inverted); }, WAIT_MS));
    EXPECT_EQ(ghostCursorWnds[0].load(), nullptr);
    EXPECT_EQ(ghostCursorWndsInv[0].load(), nullptr);
}

}  // namespace
