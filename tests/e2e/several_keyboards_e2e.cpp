// The keyboard-hook library with the real program: multi keyboard switched on in the
// configuration window has the keyboard-input thread install the library's hook, which names
// that thread's window in the session's record; the test process is the typing application
// that the library is mapped into. Wine has one keyboard, so the program lets every key through;
// whether the library asks the program's keyboard-input window shows when that window's thread
// is suspended: each key then waits for the question's time limit and passes.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "state/log_messages.h"
#include "state/window_names.h"
#include "tests/common/wait_checks.h"
#include "tests/e2e/portable_corvane.h"
#include "tests/e2e/product_log.h"
#include "tests/e2e/scenario_windows.h"
#include "tests/e2e/suspended_thread.h"
#include "tests/hooklib/session_key_target.h"
#include "ui/config_controls.h"

namespace {

constexpr DWORD START_MS = 20000;
// A question to a thread that does not answer costs the library's time limit (200 ms); it stays
// well below this even on a loaded machine, while a hook without a limit never lets the key pass.
constexpr ULONGLONG LONGEST_KEY_DELAY_MS = 1500;
constexpr ULONGLONG SHORTEST_ASKED_DELAY_MS = 150;

// When each key-down reached the test window, in the order they came.
struct KeyArrival {
    WPARAM key = 0;
    ULONGLONG at = 0;
};
std::vector<KeyArrival> arrivals;

LRESULT CALLBACK TypingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN) {
        arrivals.push_back({wParam, GetTickCount64()});
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

int timesArrived(WPARAM key) {
    int count = 0;
    for (const KeyArrival& arrival : arrivals) {
        count += arrival.key == key ? 1 : 0;
    }
    return count;
}

HWND typingWindow() {
    return e2e::scenarioWindow("CvnKeyboardScenarioWindow", TypingWindowProc, "Typing here",
                               RECT{200, 200, 700, 500});
}

// The path this process mapped the keyboard-hook library from; empty when it is not mapped.
std::wstring mappedLibraryPath() {
    HMODULE library = GetModuleHandleW(L"CorvaneHelper.dll");
    wchar_t path[MAX_PATH] = {};
    if (library == nullptr || GetModuleFileNameW(library, path, MAX_PATH) == 0) {
        return {};
    }
    return path;
}

class SeveralKeyboardsScenario : public ::testing::Test {
  protected:
    void SetUp() override {
        arrivals.clear();
        window_ = typingWindow();
        corvane_ = std::make_unique<e2e::PortableCorvane>(
            L"several_keyboards", e2e::classicSettings() + "multi_keyboard_enabled=ON\n");
    }
    void TearDown() override {
        if (corvane_->running()) {
            corvane_->closeThroughTray(10000);
        }
        DestroyWindow(window_);
    }

    // Starts the program and switches multi keyboard off and on again in the configuration
    // window, which installs the library's hook; then the test window takes the focus back.
    void startWithTheLibrary() {
        ASSERT_NO_FATAL_FAILURE(startAndTickMultiKeyboard());
        SetForegroundWindow(window_);
        ASSERT_TRUE(waits::waitUntil([this] { return GetForegroundWindow() == window_; }, 5000,
                                     "the test's window in front", driver::pumpMessages, 10));
    }

    // The configuration window, open, with multi keyboard switched off and on again.
    void startAndTickMultiKeyboard() {
        ASSERT_TRUE(corvane_->start());
        ASSERT_EQ(corvane_->waitForWindows(KEYBOARD_LISTENER_CLASS, 1, START_MS).size(), 1u);
        config_ = corvane_->openConfigWindow(START_MS);
        ASSERT_NE(config_, nullptr);
        ASSERT_TRUE(driver::clickControl(config_, ConfigId::MULTI_KEYBOARD));
        ASSERT_EQ(driver::readControl(config_, ConfigId::MULTI_KEYBOARD).check, 0);
        ASSERT_TRUE(driver::clickControl(config_, ConfigId::MULTI_KEYBOARD));
        ASSERT_EQ(driver::readControl(config_, ConfigId::MULTI_KEYBOARD).check, 1);
    }

    // The session's record once it names a window of the program; nothing at the time limit.
    std::optional<KeyTargetRecord> programsRecord() const {
        std::optional<KeyTargetRecord> record;
        waits::pollUntil(
            [&] {
                record = keytarget::sessionRecord();
                return record && record->window != 0 && record->processId == corvane_->processId();
            },
            5000, driver::pumpMessages, 10);
        return record && record->processId == corvane_->processId() ? record : std::nullopt;
    }

    // Types the key and waits until it arrives; how long it took, or -1 when it never came.
    LONGLONG typeAndTime(WORD key) {
        const size_t before = arrivals.size();
        const ULONGLONG start = GetTickCount64();
        driver::injectKeyCombination({key});
        const bool arrived = waits::pollUntil(
            [&] {
                for (size_t i = before; i < arrivals.size(); ++i) {
                    if (arrivals[i].key == key) {
                        return true;
                    }
                }
                return false;
            },
            5000, driver::pumpMessages, 10);
        return arrived ? static_cast<LONGLONG>(arrivals.back().at - start) : -1;
    }

    // Types the key while the program's keyboard-input thread is suspended.
    LONGLONG typeWhileTheKeyboardThreadHangs(WORD key) {
        const std::vector<e2e::OwnWindow> listener =
            corvane_->windowsOfClass(KEYBOARD_LISTENER_CLASS);
        if (listener.empty()) {
            ADD_FAILURE() << "no keyboard listener window";
            return -1;
        }
        const e2e::SuspendedThread hanging(listener.front().threadId);
        EXPECT_TRUE(hanging.suspended());
        return typeAndTime(key);
    }

    HWND window_ = nullptr;
    HWND config_ = nullptr;
    std::unique_ptr<e2e::PortableCorvane> corvane_;
};

// The thread of a window of another process has ended; false at the time limit.
bool threadEnds(DWORD threadId, DWORD timeoutMs) {
    HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, threadId);
    if (thread == nullptr) {
        return true;  // gone already
    }
    const bool ended = WaitForSingleObject(thread, timeoutMs) == WAIT_OBJECT_0;
    CloseHandle(thread);
    return ended;
}

TEST_F(SeveralKeyboardsScenario, TheLibraryAsksTheProgramAndAHungProgramNeverStopsTyping) {
    startWithTheLibrary();
    const LONGLONG answered = typeAndTime('A');
    EXPECT_GE(answered, 0);
    EXPECT_EQ(timesArrived('A'), 1);
    EXPECT_TRUE(driver::samePath(mappedLibraryPath(), corvane_->folder() + L"\\CorvaneHelper.dll"))
        << driver::narrow(mappedLibraryPath());

    // The question waits for the suspended thread up to the time limit, then the key passes.
    const LONGLONG delayed = typeWhileTheKeyboardThreadHangs('H');
    EXPECT_GE(delayed, static_cast<LONGLONG>(SHORTEST_ASKED_DELAY_MS));
    EXPECT_LE(delayed, static_cast<LONGLONG>(LONGEST_KEY_DELAY_MS));
    EXPECT_EQ(timesArrived('H'), 1);
    // Typing goes on after the thread answers again.
    EXPECT_GE(typeAndTime('J'), 0);
}

// Ticked in the configuration window, the hook is installed by the keyboard-input thread, named
// in the session's record, and still asks the program once the window and its thread are gone.
TEST_F(SeveralKeyboardsScenario, TheHookTickedInTheConfigurationWindowAsksAfterItCloses) {
    ASSERT_NO_FATAL_FAILURE(startAndTickMultiKeyboard());
    const std::vector<e2e::OwnWindow> listener = corvane_->windowsOfClass(KEYBOARD_LISTENER_CLASS);
    ASSERT_EQ(listener.size(), 1u);
    const DWORD configThread = GetWindowThreadProcessId(config_, nullptr);
    const std::optional<KeyTargetRecord> record = programsRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(keytarget::windowOf(*record), listener.front().window);
    EXPECT_EQ(record->threadId, listener.front().threadId);  // the installing thread
    EXPECT_NE(record->threadId, configThread);
    driver::saveWindowPng(config_, driver::artifactPath(L"several_keyboards_config_window.png"));

    ASSERT_TRUE(driver::postClick(config_, ConfigId::SAVE_AND_CLOSE));
    ASSERT_TRUE(threadEnds(configThread, START_MS));
    SetForegroundWindow(window_);
    ASSERT_TRUE(waits::waitUntil([this] { return GetForegroundWindow() == window_; }, 5000,
                                 "the test's window in front", driver::pumpMessages, 10));

    EXPECT_GE(typeAndTime('A'), 0);
    EXPECT_EQ(timesArrived('A'), 1);
    const LONGLONG delayed = typeWhileTheKeyboardThreadHangs('H');
    EXPECT_GE(delayed, static_cast<LONGLONG>(SHORTEST_ASKED_DELAY_MS));
    EXPECT_LE(delayed, static_cast<LONGLONG>(LONGEST_KEY_DELAY_MS));
    EXPECT_EQ(timesArrived('H'), 1);
    const std::optional<KeyTargetRecord> after = keytarget::sessionRecord();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->threadId, record->threadId);
    EXPECT_EQ(after->window, record->window);
}

TEST_F(SeveralKeyboardsScenario, ATargetLeftByAKilledInstanceDoesNotStopTheNextOne) {
    startWithTheLibrary();
    ASSERT_GE(typeAndTime('A'), 0);  // the library is mapped here and keeps the killed target
    ASSERT_FALSE(mappedLibraryPath().empty());
    corvane_->kill();

    startWithTheLibrary();
    // The new instance's hook asks its own keyboard-input thread.
    const LONGLONG delayed = typeWhileTheKeyboardThreadHangs('S');
    EXPECT_GE(delayed, static_cast<LONGLONG>(SHORTEST_ASKED_DELAY_MS));
    EXPECT_LE(delayed, static_cast<LONGLONG>(LONGEST_KEY_DELAY_MS));
}

// Keyboard raw input is heard while another program's window is in front (its coming in front is
// announced by the foreground event, as Windows does; Wine does not announce another process's
// activation). A key typed there registers the keyboard, and the View Keyboard Assignments window
// lists it.
TEST_F(SeveralKeyboardsScenario, AKeyTypedInAnotherProgramAfterStartRegistersTheKeyboard) {
    const e2e::ProductFolderForLog log;
    corvane_ = std::make_unique<e2e::PortableCorvane>(
        L"several_keyboards",
        e2e::classicSettings() + "multi_keyboard_enabled=ON\n" + "enable_logging=ON\n");
    ASSERT_TRUE(corvane_->start());
    ASSERT_EQ(corvane_->waitForWindows(KEYBOARD_LISTENER_CLASS, 1, START_MS).size(), 1u);
    // Its hooks, the one that hears of the window in front among them, are in place before it
    // logs that it is done starting.
    ASSERT_TRUE(waits::waitUntil(
        [&] { return log.loggedSince().find(LOG_INITIALISATION_COMPLETE) != std::string::npos; },
        START_MS, "Corvane's log line saying it is done starting", driver::pumpMessages, 50));
    const HWND other = e2e::scenarioWindow("CvnKeyboardScenarioWindow", TypingWindowProc,
                                           "Another program", RECT{260, 260, 760, 560});
    SetForegroundWindow(other);
    NotifyWinEvent(EVENT_SYSTEM_FOREGROUND, other, OBJID_WINDOW, CHILDID_SELF);
    ASSERT_TRUE(waits::waitUntil([other] { return GetForegroundWindow() == other; }, 5000,
                                 "the other window in front", driver::pumpMessages, 10));
    ASSERT_TRUE(
        corvane_->waitUntilShown(KEYBOARD_LISTENER_CLASS, KEYBOARD_LISTENING_PROPERTY, 1, 5000))
        << "Corvane did not listen for keys with another program's window in front";
    ASSERT_GE(typeAndTime('A'), 0);
    ASSERT_TRUE(
        corvane_->waitUntilShown(KEYBOARD_LISTENER_CLASS, KEYBOARDS_REGISTERED_PROPERTY, 1, 5000))
        << "the key's raw input did not register the keyboard";

    HWND config = corvane_->openConfigWindow(START_MS);
    ASSERT_NE(config, nullptr);
    ASSERT_TRUE(driver::pressCommand(config, ConfigId::VIEW_KEYBOARD_ASSIGNMENTS));
    const auto views = corvane_->waitForWindows(VIEW_KEYBOARD_ASSIGNMENTS_CLASS, 1, START_MS);
    ASSERT_EQ(views.size(), 1u);
    const HWND view = views.front().window;
    std::string report;
    EXPECT_TRUE(waits::waitUntil(
        [&] {
            report = driver::controlText(view, 4);
            return report.find("Keyboard (0):\r\n") != std::string::npos;
        },
        5000, "the report to list keyboard 0", driver::pumpMessages, 10))
        << report;
    EXPECT_EQ(report.find("Currently there are no keyboards registered."), std::string::npos);
    DestroyWindow(other);
}

}  // namespace
