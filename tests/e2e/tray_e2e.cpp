// The tray icon and its commands as the user meets them: the icon appears after start-up and
// comes back when the shell re-creates the taskbar, its menu switches Corvane off and on (each
// time with a short notification) and quits it, resume from sleep, the end of the session and
// the session's changes are handled, and a digitizer's saved monitor survives a run. The
// commands are posted to Corvane's hidden tray window, as the menu would send them.
#include <windows.h>

#include <shellapi.h>
#include <wtsapi32.h>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>

#include "state/log_messages.h"
#include "state/session_events.h"
#include "state/settings_save_schedule.h"
#include "state/thread_messages.h"
#include "state/window_names.h"
#include "tests/common/wait_checks.h"
#include "tests/driver/mouse_hook_thread.h"
#include "tests/e2e/mouse_hook_timing.h"
#include "tests/e2e/portable_corvane.h"
#include "tests/e2e/product_log.h"
#include "tests/e2e/scenario_windows.h"
#include "tests/e2e/suspended_thread.h"

namespace {

constexpr UINT TRAY_ICON_CALLBACK = WM_USER + 1;
constexpr WPARAM COMMAND_QUIT = 3;
constexpr WPARAM COMMAND_ENABLE = 4;
constexpr WPARAM COMMAND_DISABLE = 5;
// Longer than the delay of a save of what Corvane learns at run time (5 s), with room.
constexpr long long RUN_TIME_SAVE_WAIT_MS = 8000;
// Corvane adds its icon when a timer set at start-up, once the tray window exists, fires.
constexpr ULONGLONG TRAY_ICON_DELAY_MS = 8000;
// Room for the tick count's steps (about 16 ms).
constexpr ULONGLONG TICK_ROOM_MS = 100;
const char* const MENU_CLASS = "#32768";
const char* const RESUME_LINE = "[info] System resumed. Reset hooks and listeners.";

std::string loggingSettings() {
    return e2e::classicSettings() + "enable_logging=ON\n";
}

int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

using e2e::logText;
using e2e::ProductFolderForLog;

class CorvaneTray : public ::testing::Test {
  protected:
    std::unique_ptr<e2e::PortableCorvane> corvane;
    HWND tray = nullptr;
    DWORD mouseThread = 0;
    // When the mouse listener's window was seen: Corvane set its start-up timers and time
    // stamps before it made that window.
    ULONGLONG startedBy = 0;

    void start(const std::wstring& scenario, const std::string& settings) {
        corvane = std::make_unique<e2e::PortableCorvane>(scenario, settings);
        ASSERT_TRUE(corvane->start());
        const auto trays = corvane->waitForWindows(TRAY_WINDOW_CLASS, 1, 20000);
        const auto mouse = corvane->waitForWindows(MOUSE_LISTENER_CLASS, 1, 20000);
        ASSERT_EQ(trays.size(), 1u) << corvane->describeWindows();
        ASSERT_EQ(mouse.size(), 1u) << corvane->describeWindows();
        startedBy = GetTickCount64();
        tray = trays.front().window;
        mouseThread = mouse.front().threadId;
        // The window comes before its thread installs the hook; a probe installed before that
        // would find no hook of Corvane's to come first or after.
        ASSERT_TRUE(corvane->waitForMouseListenerSetUps(0, 20000))
            << "the mouse listener was not set up with its hook";
        const auto ghosts = corvane->waitForWindows(GHOST_POINTER_CLASS, 2, 10000);
        ASSERT_EQ(ghosts.size(), 2u);
        ASSERT_TRUE(e2e::letTheFirstMoveHideTheGhosts(ghosts[0].window, ghosts[1].window));
    }

    ::testing::AssertionResult mouseHookInstalled() const {
        return e2e::moveHeldWhileSuspended(mouseThread);
    }

    ::testing::AssertionResult mouseHookGone() const {
        return e2e::moveFreeWhileSuspended(mouseThread);
    }

    void command(WPARAM id) { PostMessageA(tray, WM_COMMAND, id, 0); }

    bool iconRegistered() {
        NOTIFYICONDATAA data{};
        data.cbSize = sizeof(data);
        data.hWnd = tray;
        data.uID = 1;
        return Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE;
    }

    ::testing::AssertionResult waitForIcon(bool shown, DWORD timeoutMs, int stepMs = 20) {
        return waits::waitUntil([this, shown] { return iconRegistered() == shown; }, timeoutMs,
                                shown ? "the tray icon" : "the tray icon to go",
                                driver::pumpMessages, stepMs);
    }

    // Waits until Corvane has run for the time, counted from when its start-up timers were set
    // at the latest.
    void waitUntilRunningFor(DWORD ms) const {
        waits::pollUntil([this, ms] { return GetTickCount64() - startedBy >= ms; }, ms,
                         waits::sleepFor, 50);
    }

    std::string settingsText() { return driver::readFile(corvane->settingsPath()); }

    static DWORD ownSession() {
        DWORD session = 0;
        ProcessIdToSessionId(GetCurrentProcessId(), &session);
        return session;
    }

    // What the system tells the windows that registered for the session's notifications.
    void sessionChange(WPARAM event, DWORD session = ownSession()) {
        DWORD_PTR answer = 0;
        SendMessageTimeoutA(tray, WM_WTSSESSION_CHANGE, event, static_cast<LPARAM>(session),
                            SMTO_ABORTIFHUNG, 5000, &answer);
    }

    bool settingsSaved() { return settingsText().find("show_tray_icon=ON") != std::string::npos; }

    // What Corvane learns at start (the system's mouse) is saved some seconds later: lets that
    // save pass and puts the classic settings back, so that only a later save (for a notice, or
    // at the end) writes "show_tray_icon=ON" into the file again.
    ::testing::AssertionResult letTheStartUpSavePass() {
        ::testing::AssertionResult saved =
            waits::waitUntil([this] { return settingsSaved(); }, RUN_TIME_SAVE_WAIT_MS,
                             "the save of what Corvane learnt at start", driver::pumpMessages, 50);
        if (!saved) {
            return saved;
        }
        if (!driver::writeFile(corvane->settingsPath(), e2e::classicSettings()) ||
            settingsText() != e2e::classicSettings()) {
            return ::testing::AssertionFailure() << "the classic settings were not put back";
        }
        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult settingsSavedWithin(DWORD timeoutMs) {
        return waits::waitUntil([this] { return settingsSaved(); }, timeoutMs,
                                "the settings to be saved", driver::pumpMessages);
    }
};

// Waits for the notification, saves its picture once, and returns how long it stayed.
DWORD notificationLifetime(e2e::PortableCorvane& corvane, const wchar_t* picture) {
    const auto shown = corvane.waitForWindows(NOTIFICATION_CLASS, 1, 3000);
    if (shown.empty()) {
        return 0;
    }
    const ULONGLONG appeared = GetTickCount64();
    // Watched on a thread of its own: saving the picture, slow on a busy machine, must not count
    // as time the popup stayed.
    std::atomic<ULONGLONG> gone{0};
    std::thread watcher([&] {
        waits::pollUntil([&] { return corvane.windowsOfClass(NOTIFICATION_CLASS).empty(); }, 5000);
        gone = GetTickCount64();
    });
    if (picture != nullptr) {
        driver::saveWindowPng(shown.front().window, driver::artifactPath(picture));
    }
    watcher.join();
    return static_cast<DWORD>(gone - appeared);
}

// Counted from before the program was started, the icon cannot come before the timer fires.
TEST_F(CorvaneTray, TheIconAppearsAboutEightSecondsAfterStart) {
    const ULONGLONG launched = GetTickCount64();
    start(L"tray_icon", e2e::classicSettings());
    ASSERT_TRUE(waitForIcon(true, 16000, 100));
    EXPECT_GE(GetTickCount64() - launched, TRAY_ICON_DELAY_MS - TICK_ROOM_MS)
        << "the icon came before its timer";
}

// Explorer broadcasts "TaskbarCreated" when it has restarted; its new taskbar knows no icons.
TEST_F(CorvaneTray, TheIconComesBackWhenTheShellReCreatesTheTaskbar) {
    start(L"tray_taskbar_created", e2e::classicSettings());
    ASSERT_TRUE(waitForIcon(true, 15000));
    NOTIFYICONDATAA lost{};
    lost.cbSize = sizeof(lost);
    lost.hWnd = tray;
    lost.uID = 1;
    ASSERT_TRUE(Shell_NotifyIconA(NIM_DELETE, &lost));
    ASSERT_TRUE(waitForIcon(false, 2000));

    PostMessageA(HWND_BROADCAST, RegisterWindowMessageA("TaskbarCreated"), 0, 0);
    EXPECT_TRUE(waitForIcon(true, 5000));
    EXPECT_TRUE(corvane->running());
}

TEST_F(CorvaneTray, DisableAndEnableShowANotificationAndRemoveAndReinstallTheMouseHook) {
    start(L"tray_disable_enable", e2e::classicSettings());
    ASSERT_TRUE(mouseHookInstalled());

    command(COMMAND_DISABLE);
    const DWORD disabledShown = notificationLifetime(*corvane, L"notification.png");
    EXPECT_GT(disabledShown, 0u);
    EXPECT_LT(disabledShown, 1500u);
    EXPECT_TRUE(mouseHookGone());

    command(COMMAND_ENABLE);
    const DWORD enabledShown = notificationLifetime(*corvane, nullptr);
    EXPECT_GT(enabledShown, 0u);
    EXPECT_LT(enabledShown, 1500u);
    EXPECT_TRUE(mouseHookInstalled());
    EXPECT_TRUE(corvane->running());
}

// The window the user works in, owned by the test.
HWND userWindow() {
    return e2e::scenarioWindow("CvnTrayScenarioWindow", DefWindowProcA, "Work",
                               RECT{100, 100, 500, 400});
}

TEST_F(CorvaneTray, TheNotificationTakesNoFocusFromTheUsersWindow) {
    start(L"tray_notification_focus", e2e::classicSettings());
    const HWND work = userWindow();
    SetForegroundWindow(work);
    ASSERT_TRUE(waits::waitUntil([work] { return GetForegroundWindow() == work; }, 5000,
                                 "the user's window in front", driver::pumpMessages));
    command(COMMAND_DISABLE);
    const auto shown = corvane->waitForWindows(NOTIFICATION_CLASS, 1, 3000);
    ASSERT_EQ(shown.size(), 1u);
    const HWND popup = shown.front().window;
    EXPECT_TRUE(waits::nothingWithin(
        300, [work] { return GetForegroundWindow() != work || GetActiveWindow() != work; },
        "the user's window losing the focus", driver::pumpMessages));
    EXPECT_EQ(GetForegroundWindow(), work);
    EXPECT_EQ(GetActiveWindow(), work);
    char title[64] = {};
    GetWindowTextA(popup, title, sizeof(title));
    EXPECT_STREQ(title, "Corvane Notification");
    RECT rect{};
    GetWindowRect(popup, &rect);
    EXPECT_EQ(rect.right - rect.left, 240);
    EXPECT_EQ(rect.bottom - rect.top, 40);
    const LONG_PTR exStyle = GetWindowLongPtrA(popup, GWL_EXSTYLE);
    EXPECT_EQ(exStyle & (WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST),
              WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
    DestroyWindow(work);
}

TEST_F(CorvaneTray, TheMenuOpensAndClosesOnAClickElsewhere) {
    start(L"tray_menu", e2e::classicSettings());
    driver::injectMouseMove(600, 500);
    // The menu opens where the system routes the pointer.
    ASSERT_TRUE(waits::waitUntil(
        [] {
            const POINT at = driver::routedPointerPosition();
            return at.x == 600 && at.y == 500;
        },
        5000, "the pointer routed to 600,500", driver::pumpMessages, 10));
    PostMessageA(tray, TRAY_ICON_CALLBACK, 0, WM_RBUTTONDOWN);
    HWND menu = nullptr;
    ASSERT_TRUE(waits::waitUntil(
        [&] {
            HWND found = FindWindowA(MENU_CLASS, nullptr);
            DWORD process = 0;
            GetWindowThreadProcessId(found, &process);
            if (found != nullptr && IsWindowVisible(found) && process == corvane->processId()) {
                menu = found;
            }
            return menu != nullptr;
        },
        5000, "Corvane's tray menu", waits::sleepFor, 50));
    driver::saveWindowPng(menu, driver::artifactPath(L"tray_menu.png"));
    RECT rect{};
    GetWindowRect(menu, &rect);
    EXPECT_GT(rect.bottom - rect.top, 30);  // three items

    driver::injectMouseMove(rect.right + 200, rect.bottom + 100);
    driver::injectMouseButton(true);
    driver::injectMouseButton(false);
    EXPECT_TRUE(waits::waitUntil([menu] { return !IsWindow(menu) || !IsWindowVisible(menu); }, 3000,
                                 "the menu to close", waits::sleepFor, 50));
    EXPECT_TRUE(corvane->running());
}

TEST_F(CorvaneTray, QuitEndsWithZeroAndSavesTheSettings) {
    start(L"tray_quit", e2e::classicSettings());
    ASSERT_TRUE(letTheStartUpSavePass());
    command(COMMAND_QUIT);
    const driver::ProcessResult result = corvane->waitForExit(15000);
    EXPECT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_NE(settingsText().find("show_tray_icon=ON"), std::string::npos);
}

TEST_F(CorvaneTray, ClosingTheTrayWindowAfterTheIconAppearedEndsTheProgram) {
    start(L"tray_close_with_icon", e2e::classicSettings());
    ASSERT_TRUE(waitForIcon(true, 16000, 100));
    PostMessageA(tray, WM_CLOSE, 0, 0);
    const driver::ProcessResult result = corvane->waitForExit(15000);
    EXPECT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_FALSE(iconRegistered());
}

// Under Wine the shell's tray stops answering after a display change; Corvane still adds no
// icon it cannot and ends in order, without waiting for the shell.
TEST_F(CorvaneTray, AfterADisplayChangeQuitStillEndsInOrder) {
    start(L"tray_display_change", e2e::classicSettings());
    // Only the save at the end writes the line checked below.
    ASSERT_TRUE(letTheStartUpSavePass());
    ASSERT_TRUE(driver::setDisplayLayout("1920x1080,1024x768@right,1024x768@left", 20000));
    ASSERT_TRUE(driver::waitForMonitorRect(RECT{1920, 0, 2944, 768}, 20000));
    driver::announceDisplayChange();
    // The shell says it made its taskbar again: an attempt to add the icon starts now, after the
    // change, and ends whether the shell answers or not. Attempts that ended before do not count.
    const uintptr_t attempts = corvane->shownBy(TRAY_WINDOW_CLASS, TRAY_ICON_ATTEMPTS_PROPERTY);
    PostMessageA(tray, RegisterWindowMessageA("TaskbarCreated"), 0, 0);
    ASSERT_TRUE(corvane->waitUntilCounted(TRAY_WINDOW_CLASS, TRAY_ICON_ATTEMPTS_PROPERTY, attempts,
                                          TRAY_ICON_DELAY_MS + 5000))
        << "no attempt to add the tray icon ended after the display change";
    command(COMMAND_QUIT);
    const driver::ProcessResult result = corvane->waitForExit(15000);
    EXPECT_TRUE(driver::setDisplayLayout(driver::DEFAULT_DISPLAY_LAYOUT, 20000));
    EXPECT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_NE(settingsText().find("show_tray_icon=ON"), std::string::npos);
}

TEST_F(CorvaneTray, TheEndOfTheSessionSavesTheSettings) {
    start(L"tray_end_session", e2e::classicSettings());
    ASSERT_TRUE(letTheStartUpSavePass());
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(tray, WM_QUERYENDSESSION, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer);
    EXPECT_NE(answer, 0u);  // Corvane does not hold the session up
    SendMessageTimeoutA(tray, WM_ENDSESSION, TRUE, 0, SMTO_ABORTIFHUNG, 5000, &answer);
    const driver::ProcessResult result = corvane->waitForExit(15000);
    EXPECT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_NE(settingsText().find("show_tray_icon=ON"), std::string::npos);
}

// Under the launcher service Corvane is no part of the user's logon session and may never get
// the end-of-session messages: the session's logoff notification saves the settings.
TEST_F(CorvaneTray, ASessionLogoffSavesTheSettingsAndCorvaneRunsOn) {
    start(L"tray_session_logoff", e2e::classicSettings());
    ASSERT_TRUE(letTheStartUpSavePass());
    sessionChange(WTS_SESSION_LOGOFF);
    // A notice saves at once, or 5 s after the save before it at the latest.
    EXPECT_TRUE(settingsSavedWithin(8000));
    EXPECT_TRUE(corvane->running());
}

TEST_F(CorvaneTray, LockingTheSessionSavesTheSettingsAndAnotherSessionsLogoffDoesNot) {
    start(L"tray_session_lock", e2e::classicSettings());
    ASSERT_TRUE(letTheStartUpSavePass());
    sessionChange(WTS_SESSION_LOGOFF, ownSession() + 1);
    EXPECT_TRUE(waits::nothingWithin(
        500, [this] { return settingsSaved(); }, "a save after another session's logoff",
        driver::pumpMessages));
    sessionChange(WTS_SESSION_LOCK);
    // A notice saves at once, or 5 s after the save before it at the latest.
    EXPECT_TRUE(settingsSavedWithin(8000));
}

ULONGLONG lastWriteTime(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
        return 0;
    }
    return (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) |
           data.ftLastWriteTime.dwLowDateTime;
}

// Any program on the desktop can post session notices to the tray window: a flood saves once
// (a later save of the same bytes writes nothing) and is logged once, not once per notice.
TEST_F(CorvaneTray, AFloodOfPostedLockNoticesRewritesTheFileAtMostOnce) {
    const ProductFolderForLog logFolder;
    start(L"tray_session_flood", loggingSettings());
    sessionChange(WTS_SESSION_LOCK);
    ASSERT_TRUE(settingsSavedWithin(5000));
    const ULONGLONG firstSave = lastWriteTime(corvane->settingsPath());
    ASSERT_NE(firstSave, 0u);
    for (int i = 0; i < 300; ++i) {
        PostMessageA(tray, WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, ownSession());
    }
    // The notices past the first few seconds may ask for one more save, of the same bytes.
    driver::pumpMessages(SESSION_SAVE_GAP_MS + 3000);
    EXPECT_EQ(lastWriteTime(corvane->settingsPath()), firstSave);
    EXPECT_LE(occurrences(logFolder.loggedSince(), LOG_SESSION_LEFT), 2);
    EXPECT_GE(occurrences(logFolder.loggedSince(), LOG_SESSION_LEFT), 1);
    EXPECT_TRUE(corvane->running());
}

// A hook of the test's own, installed after Corvane's: it is first in the chain until Corvane
// installs its hook again. It notes when the marked move reaches it.
constexpr ULONG_PTR PROBE_MARK = 0x5EED;
std::atomic<ULONGLONG> probeSeenAt{0};

LRESULT CALLBACK ProbeHook(int code, WPARAM message, LPARAM data) {
    const auto* event = reinterpret_cast<const MSLLHOOKSTRUCT*>(data);
    if (code == HC_ACTION && event->dwExtraInfo == PROBE_MARK) {
        probeSeenAt = GetTickCount64();
    }
    return CallNextHookEx(nullptr, code, message, data);
}

struct ProbeTimes {
    DWORD reached = 0;    // from the injection until the move reached the probe
    DWORD heldAfter = 0;  // from then until the injection returned
};

// How the marked move went through the probe while Corvane's mouse-input thread is held;
// nothing when the thread could not be held.
std::optional<ProbeTimes> probeTimesWhileSuspended(DWORD mouseThread) {
    ULONGLONG before = 0;
    ULONGLONG injected = 0;
    {
        const e2e::SuspendedThread held(mouseThread);
        if (!held.suspended()) {
            return std::nullopt;
        }
        probeSeenAt = 0;
        const POINT to = e2e::besideThePointer();
        before = GetTickCount64();
        driver::injectMouseMove(to.x, to.y, PROBE_MARK);
        injected = GetTickCount64();
    }
    // A move Corvane's held hook kept from the probe counts as held all along.
    const ULONGLONG seen = probeSeenAt == 0 ? injected : probeSeenAt.load();
    return ProbeTimes{static_cast<DWORD>(seen - before), static_cast<DWORD>(injected - seen)};
}

// Whose hook comes first in the chain, read with Corvane's thread held: the probe's (the move
// was held after it reached the probe) or Corvane's (it was held before). How soon a busy
// machine runs the probe's own thread says nothing of the order.
::testing::AssertionResult comesFirst(DWORD mouseThread, bool probe) {
    const std::optional<ProbeTimes> times = probeTimesWhileSuspended(mouseThread);
    if (!times) {
        return ::testing::AssertionFailure()
               << "Corvane's mouse-input thread " << mouseThread << " could not be suspended";
    }
    const bool seen = probe ? probeSeenAt != 0 && times->heldAfter >= e2e::HELD_MOVE_MS
                            : times->reached >= e2e::HELD_MOVE_MS;
    return (seen ? ::testing::AssertionSuccess() : ::testing::AssertionFailure())
           << "the marked move reached the probe after " << times->reached << " ms and was held "
           << times->heldAfter << " ms after it";
}

::testing::AssertionResult probeComesFirst(DWORD mouseThread) {
    return comesFirst(mouseThread, true);
}

::testing::AssertionResult corvaneComesFirst(DWORD mouseThread) {
    return comesFirst(mouseThread, false);
}

TEST_F(CorvaneTray, ResumeFromSleepLogsAndReinstallsTheHooks) {
    const ProductFolderForLog logFolder;
    start(L"tray_resume", loggingSettings());
    const driver::MouseHookThread probe(ProbeHook);
    EXPECT_TRUE(probeComesFirst(mouseThread));
    const int before = occurrences(logText(), RESUME_LINE);
    // No reset within the first 10 s after start.
    waitUntilRunningFor(HOOK_RESET_INTERVAL_MS + TICK_ROOM_MS);
    const uintptr_t setUps = corvane->mouseListenerCount(MOUSE_LISTENER_SET_UPS_PROPERTY);
    PostMessageA(tray, WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);
    EXPECT_TRUE(waits::waitUntil([&] { return occurrences(logText(), RESUME_LINE) > before; }, 6000,
                                 "the resume line in the log", waits::sleepFor, 50));
    ASSERT_TRUE(corvane->waitForMouseListenerSetUps(setUps, 5000))
        << "the reset did not set the mouse listener up again";
    // Corvane's hook was installed again, after the probe: it now comes first.
    EXPECT_TRUE(corvaneComesFirst(mouseThread));
}

// Back from the secure desktop (or another session) Corvane installs its hooks anew.
TEST_F(CorvaneTray, UnlockingTheSessionReinstallsTheHooks) {
    start(L"tray_session_unlock", e2e::classicSettings());
    const driver::MouseHookThread probe(ProbeHook);
    ASSERT_TRUE(probeComesFirst(mouseThread));
    // A rebuild this soon after the one at start-up would serve the unlock as well.
    waitUntilRunningFor(SESSION_RESET_SETTLE_MS + TICK_ROOM_MS);
    const uintptr_t setUps = corvane->mouseListenerCount(MOUSE_LISTENER_SET_UPS_PROPERTY);
    sessionChange(WTS_SESSION_UNLOCK);
    ASSERT_TRUE(corvane->waitForMouseListenerSetUps(setUps, 5000))
        << "the reset did not set the mouse listener up again";
    EXPECT_TRUE(corvaneComesFirst(mouseThread));
}

TEST_F(CorvaneTray, OtherPowerEventsChangeNothing) {
    const ProductFolderForLog logFolder;
    start(L"tray_power_other", loggingSettings());
    const driver::MouseHookThread probe(ProbeHook);
    const int before = occurrences(logText(), RESUME_LINE);
    // Past the first 10 s, in which no reset is made anyway.
    waitUntilRunningFor(HOOK_RESET_INTERVAL_MS + TICK_ROOM_MS);
    PostMessageA(tray, WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
    PostMessageA(tray, WM_POWERBROADCAST, PBT_APMRESUMESUSPEND, 0);
    EXPECT_TRUE(waits::nothingWithin(
        1500, [&] { return occurrences(logText(), RESUME_LINE) > before; },
        "a resume line for other power events", waits::sleepFor, 50));
    EXPECT_EQ(occurrences(logText(), RESUME_LINE), before);
    EXPECT_TRUE(probeComesFirst(mouseThread));
}

TEST_F(CorvaneTray, ASavedDigitizerMonitorSurvivesARun) {
    const std::string device =
        "\\\\?\\HID#VID_0EEF&PID_C000&Col01#7&aa&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";
    const std::string monitor =
        "\\\\?\\DISPLAY#Default_Monitor#0007&0000#{E6F07B5F-EE97-4A90-B076-33F57BF4EAA7}";
    start(L"tray_digitizer", e2e::classicSettings() +
                                 "\n*** HID Touch Device to Monitor Associations ***\n\n" +
                                 "HID Device: " + device + "\nmonitor: " + monitor +
                                 "\n\n*** End HID Touch Device to Monitor Associations ***\n");
    command(COMMAND_QUIT);
    ASSERT_TRUE(corvane->waitForExit(15000).finished);
    const std::string saved = settingsText();
    const size_t at = saved.find("HID Device: " + device);
    ASSERT_NE(at, std::string::npos) << saved;
    EXPECT_NE(saved.find("monitor: " + monitor, at), std::string::npos);
}

}  // namespace
