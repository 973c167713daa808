// The configuration window inside the test process: opening and closing leaves no objects
// behind, requests never wait for the window's thread and one made while the window closes opens
// the next, closing asks for a reset only ten seconds after the last, pairing is refused while
// paused with a word to the user, every tooltip carries its text, and Restore Defaults destroys
// the ghost-pointer windows it takes away.
#include "input/ghost_pointer/ghost_state.h"
#include "state/window_names.h"
#include "ui/config_window_win32.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "input/raw_input/listener_windows_win32.h"
#include "input/raw_input/listeners.h"
#include "state/corvane.h"
#include "state/globals.h"
#include "state/thread_messages.h"
#include "support/restracker.h"
#include "support/time_and_text.h"
#include "tests/common/wait_checks.h"
#include "tests/driver/driver.h"
#include "tests/state/settings_wine_fixture.h"
#include "tests/support/process_usage_win32.h"
#include "tests/ui/config_window_in_process.h"
#include "tests/ui/ui_windows_fixture_win32.h"
#include "ui/config_controls.h"
#include "ui/help_texts.h"
#include "ui/window_classes_win32.h"

namespace {

constexpr DWORD WAIT_MS = 5000;
// A held configuration thread is let go after this at the latest; a request that waited for it
// takes at least this long.
constexpr DWORD HOLD_MS = 10000;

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

using configtest::configWindow;

class ConfigWindowInProcess : public ConfigWindowInProcessTest {
  protected:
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
    ASSERT_TRUE(waits::waitUntil([] { return configWindow() != nullptr; }, WAIT_MS,
                                 "the configuration window", driver::pumpMessages, 10));
    HWND window = configWindow();
    ShowWindow(window, SW_HIDE);  // as behind the About window
    auto third = std::async(std::launch::async, [] { openOrShowGUI(); });
    ASSERT_EQ(third.wait_for(std::chrono::milliseconds(WAIT_MS)), std::future_status::ready);
    EXPECT_TRUE(waits::waitUntil([&] { return IsWindowVisible(window) != FALSE; }, WAIT_MS,
                                 "the configuration window shown", driver::pumpMessages, 10));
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
    // Paused, the user is told why nothing starts.
    ASSERT_TRUE(PostMessageA(window, WM_COMMAND, ConfigId::ASSIGN_KEYBOARDS, 0));
    HWND box =
        driver::waitForMessageBox(GetCurrentProcessId(), PAIRING_WHILE_PAUSED_TITLE, WAIT_MS);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(driver::controlText(box, 0xFFFF), PAIRING_WHILE_PAUSED_TEXT);
    EXPECT_EQ(GetWindow(box, GW_OWNER), window);
    ASSERT_TRUE(
        driver::answerMessageBox(GetCurrentProcessId(), PAIRING_WHILE_PAUSED_TITLE, IDOK, WAIT_MS));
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

// Holds the configuration thread inside a message sent to its window: a hook of that thread
// runs after the window procedure has handled the message, and waits there until released.
class HeldConfigThread {
  public:
    HeldConfigThread(HWND window, UINT message) {
        held_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        release_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        heldMessage = message;
        current = this;
        hook_ = SetWindowsHookExA(WH_CALLWNDPROCRET, afterProcedure, nullptr,
                                  GetWindowThreadProcessId(window, nullptr));
        // Sent, so that the hook sees it, without waiting for the answer.
        SendNotifyMessageA(window, message, 0, 0);
    }
    ~HeldConfigThread() {
        release();
        UnhookWindowsHookEx(hook_);
        current = nullptr;
        CloseHandle(held_);
        CloseHandle(release_);
    }
    HeldConfigThread(const HeldConfigThread&) = delete;
    HeldConfigThread& operator=(const HeldConfigThread&) = delete;

    bool held() const { return WaitForSingleObject(held_, WAIT_MS) == WAIT_OBJECT_0; }
    void release() { SetEvent(release_); }

  private:
    static LRESULT CALLBACK afterProcedure(int code, WPARAM wParam, LPARAM lParam) {
        const auto* sent = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        if (code == HC_ACTION && current != nullptr && sent->message == heldMessage) {
            SetEvent(current->held_);
            WaitForSingleObject(current->release_, HOLD_MS);
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline HeldConfigThread* current = nullptr;
    static inline UINT heldMessage = 0;
    HANDLE held_ = nullptr;
    HANDLE release_ = nullptr;
    HHOOK hook_ = nullptr;
};

// How long a request for the window takes on this thread.
ULONGLONG millisecondsToAskForTheWindow() {
    const ULONGLONG start = GetTickCount64();
    openOrShowGUI();
    return GetTickCount64() - start;
}

TEST_F(ConfigWindowInProcess, ARequestNeverWaitsForABusyWindowAndStillShowsIt) {
    HWND window = open();
    ASSERT_NE(window, nullptr);
    ShowWindow(window, SW_HIDE);  // as behind the About window
    {
        const HeldConfigThread busy(window, WM_NULL);
        ASSERT_TRUE(busy.held());
        EXPECT_LT(millisecondsToAskForTheWindow(), HOLD_MS / 2);
    }
    EXPECT_TRUE(waits::waitUntil([&] { return IsWindowVisible(window) != FALSE; }, WAIT_MS,
                                 "the configuration window shown", driver::pumpMessages, 10));
    EXPECT_EQ(configWindow(), window);
}

TEST_F(ConfigWindowInProcess, ARequestWhileTheWindowClosesOpensItAgainOnceTheOldOneIsGone) {
    HWND window = open();
    ASSERT_NE(window, nullptr);
    const DWORD oldThread = GetWindowThreadProcessId(window, nullptr);
    {
        // The close box was used: the window is destroyed, its thread has not left its loop.
        const HeldConfigThread closing(window, WM_CLOSE);
        ASSERT_TRUE(closing.held());
        EXPECT_FALSE(IsWindow(window));
        EXPECT_LT(millisecondsToAskForTheWindow(), HOLD_MS / 2);
    }
    ASSERT_TRUE(waits::waitUntil(
        [&] {
            HWND next = configWindow();
            return next != nullptr && IsWindowVisible(next) &&
                   GetWindowThreadProcessId(next, nullptr) != oldThread;
        },
        WAIT_MS, "a new configuration window shown", driver::pumpMessages, 10))
        << "the request made while the window closed was lost";
    int windows = 0;
    for (HWND w = FindWindowExA(nullptr, nullptr, CONFIG_WINDOW_CLASS, nullptr); w;
         w = FindWindowExA(nullptr, w, CONFIG_WINDOW_CLASS, nullptr)) {
        windows += 1;
    }
    EXPECT_EQ(windows, 1);
}

// Whether a reset of hooks and listeners was asked of the main thread (this thread here).
bool resetRequested() {
    bool requested = false;
    MSG message;
    while (PeekMessageA(&message, nullptr, WM_MAIN_THREAD_REQUEST, WM_MAIN_THREAD_REQUEST,
                        PM_REMOVE)) {
        requested = requested || (message.wParam == static_cast<WPARAM>(SPECIAL_MESSAGE_WPARAM) &&
                                  message.lParam == SPECIAL_MESSAGE_RESET_HOOKS);
    }
    return requested;
}

TEST_F(ConfigWindowInProcess, ClosingAsksForAResetOnlyWhenTheLastOneIsTenSecondsOld) {
    const DWORD mainThread = Corvane::Instance()->mainThreadId;
    Corvane::Instance()->mainThreadId = GetCurrentThreadId();
    struct Restore {
        DWORD thread;
        ~Restore() { Corvane::Instance()->mainThreadId = thread; }
    } restore{mainThread};

    HWND window = open();
    ASSERT_NE(window, nullptr);
    resetRequested();  // whatever came before
    lastAttemptedHookAndRawInputInstall = getTimeMillis() - HOOK_RESET_INTERVAL_MS + 3000;
    ASSERT_TRUE(PostMessageA(window, WM_CLOSE, 0, 0));
    ASSERT_TRUE(waitUntilClosed());
    EXPECT_FALSE(resetRequested()) << "a reset less than 10 s ago";

    window = open();
    ASSERT_NE(window, nullptr);
    resetRequested();
    lastAttemptedHookAndRawInputInstall = getTimeMillis() - HOOK_RESET_INTERVAL_MS - 1;
    ASSERT_TRUE(PostMessageA(window, WM_CLOSE, 0, 0));
    ASSERT_TRUE(waitUntilClosed());
    EXPECT_TRUE(resetRequested()) << "the last reset more than 10 s ago";
}

struct ExpectedTooltip {
    int id;
    const std::string* text;
};

TEST_F(ConfigWindowInProcess, EveryTooltipCarriesItsText) {
    HWND window = open();
    ASSERT_NE(window, nullptr);
    const std::string version = "v2. 21";
    const std::string status = "Program Active Status";
    const ExpectedTooltip expected[] = {
        {.id = 10, .text = &RUN_AT_LOGON_HELP_TEXT},
        {.id = 11, .text = &SEPARATE_MOUSE_AND_TOUCH_HELP_TEXT},
        {.id = 18, .text = &RETURN_KEYBOARD_FOCUS_HELP_TEXT},
        {.id = 12, .text = &INSTANT_KEYBOARD_FOCUS_HELP_TEXT},
        {.id = 13, .text = &CONFINE_MOUSE_BUTTON_HELP_TEXT},
        {.id = 226, .text = &OPEN_ON_CURRENT_WORK_SCREEN_HELP_TEXT},
        {.id = 14, .text = &CONFIGURE_SCREEN_SWITCH_HELP_TEXT},
        {.id = 15, .text = &PROGRAM_PAUSED_HELP_TEXT},
        {.id = 23, .text = &CHECK_FOR_UPDATES_HELP_TEXT},
        {.id = 24, .text = &SHOW_TRAY_ICON_HELP_TEXT},
        {.id = ConfigId::HEADER_LOGO, .text = &version},
        {.id = 204, .text = &TOUCH_UNLESS_SAME_MONITOR_HELP_TEXT},
        {.id = 213, .text = &MULTI_MOUSE_ENABLED_HELP_TEXT},
        {.id = 214, .text = &RETURN_WINDOW_FOCUS_ON_MOUSE_MOVE_HELP_TEXT},
        {.id = 215, .text = &MOUSE_UNLESS_SAME_MONITOR_HELP_TEXT},
        {.id = 216, .text = &HIDE_INACTIVE_MOUSE_POINTERS_HELP_TEXT},
        {.id = 217, .text = &MULTI_KEYBOARD_ENABLED_HELP_TEXT},
        {.id = 218, .text = &VIEW_KEYBOARD_ASSIGNMENTS_HELP_TEXT},
        {.id = 219, .text = &ASSIGN_KEYBOARDS_HELP_TEXT},
        {.id = ConfigId::ON_OFF_SWITCH, .text = &status},
    };
    const std::map<HWND, std::string> texts = wintest::tooltipTexts(window);
    EXPECT_EQ(texts.size(), std::size(expected)) << "one tooltip per control, no more";
    for (const ExpectedTooltip& tip : expected) {
        SCOPED_TRACE("control " + std::to_string(tip.id));
        const auto found = texts.find(GetDlgItem(window, tip.id));
        ASSERT_NE(found, texts.end()) << "no tooltip";
        EXPECT_EQ(found->second, *tip.text);
    }
    // Two texts as the user reads them.
    EXPECT_EQ(texts.at(GetDlgItem(window, 15)),
              "Configure the macro which you would like to use to toggle this program active / "
              "disabled.\n\nChoose 'none' to disable the macro.\n");
    EXPECT_EQ(
        texts.at(GetDlgItem(window, 24)).rfind("Show the Corvane tray icon in the system tray.", 0),
        0u);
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
    EXPECT_TRUE(waits::waitUntil([&] { return !IsWindow(normal) && !IsWindow(inverted); }, WAIT_MS,
                                 "the ghost pointers to go", driver::pumpMessages, 10));
    EXPECT_EQ(ghostCursorWnds[0].load(), nullptr);
    EXPECT_EQ(ghostCursorWndsInv[0].load(), nullptr);
}

}  // namespace
