// Several keyboards and a typing application in another process: with a second keyboard the
// keyboard-input thread installs the library's hook, and its answers decide what the
// application receives. The system's one keyboard types; the second keyboard is played through
// the raw-input records its driver would deliver. Multi keyboard ticked in the configuration
// window has the keyboard-input thread install the hook too, so it outlives the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>

#include "input/hooks/key_hook_binding.h"
#include "input/input_messages.h"
#include "input/multi_keyboard/held_keys.h"
#include "input/multi_keyboard/raw_keyboard_processing.h"
#include "state/globals.h"
#include "tests/common/wait_checks.h"
#include "tests/driver/driver.h"
#include "tests/e2e/suspended_thread.h"
#include "tests/hooklib/key_target.h"
#include "tests/hooklib/session_key_target.h"
#include "tests/input/raw_input/listener_fixtures_win32.h"
#include "tests/input/raw_input/raw_input_player.h"
#include "tests/ui/config_window_in_process.h"
#include "tests/ui/ui_windows_fixture_win32.h"
#include "ui/config_controls.h"

namespace {

constexpr DWORD WAIT_MS = 5000;

// Removes the library's hook before the process ends: Wine keeps calling a hook of an ended
// process for several seconds, and a next test's application would meet it. Multi keyboard goes
// off first so that no key still on its way installs the hook again, and the keyboard-input
// thread removes it after every key it has taken.
struct LibraryHookRemovedAtEnd {
    ~LibraryHookRemovedAtEnd() {
        multiKeyboardEnabled = false;
        DWORD_PTR ignored = 0;
        SendMessageTimeoutA(static_cast<HWND>(rawInputKeyboardWnd.load()), WM_KEY_HOOK_LIBRARY, 0,
                            0, SMTO_NORMAL, WAIT_MS, &ignored);
        uninstallDllKeyHook();  // had the thread not answered
    }
};

bool systemKeyboardHoldsAKey() {
    return keyboardHoldsAKey(keyboards[0], [](uint16_t) { return true; });
}

std::string recorded(const keytarget::KeyTarget& target) {
    std::string text;
    for (const std::string& line : target.lines()) {
        text += line + "\n";
    }
    return text;
}

// Typed into the application in front: the system's keyboard registers with its first key (no
// hook asks yet). Once its release is handled, a second keyboard registers with a release, longer
// apart than mixed typing (keys of two keyboards within 32 ms swallow every key).
void registerTheSystemsKeyboardAndASecondOne(const keytarget::KeyTarget& typing) {
    driver::injectKeyCombination({'A'});
    ASSERT_TRUE(typing.waitForLine("up 65", WAIT_MS));
    ASSERT_TRUE(waits::waitUntil([] { return keyboardCount == 1 && !systemKeyboardHoldsAKey(); },
                                 2000, "one keyboard counted, holding no key"));
    Sleep(100);  // longer apart than mixed typing: keys of two keyboards within 32 ms are swallowed
    processRawKeyboardInput(
        raw::key(raw::device(0x5EC0, "\\\\?\\HID#VID_0002&PID_0002#second"), 'Z', false));
    ASSERT_EQ(keyboardCount, 2);
    Sleep(100);  // the next key comes longer apart than mixed typing
}

// With two keyboards the next key of the system's keyboard installs the library's hook from the
// keyboard-input thread.
void registerTwoKeyboardsAndTheLibrary(const keytarget::KeyTarget& typing) {
    ASSERT_NO_FATAL_FAILURE(registerTheSystemsKeyboardAndASecondOne(typing));
    driver::injectKeyCombination({'B'});
    ASSERT_TRUE(typing.waitForLine("up 66", WAIT_MS));
    ASSERT_TRUE(waits::waitUntil([] { return dllKeyHookInstalled.load(); }, 2000,
                                 "the library's key hook to be installed"));
}

// Two keyboards and the library; then the system's keyboard holds no key, and its next key comes
// longer apart than mixed typing.
void twoKeyboardsReadyForAKey(const keytarget::KeyTarget& typing) {
    ASSERT_NO_FATAL_FAILURE(registerTwoKeyboardsAndTheLibrary(typing));
    ASSERT_TRUE(waits::waitUntil([] { return !systemKeyboardHoldsAKey(); }, 2000,
                                 "the system's keyboard to hold no key"));
    Sleep(100);
}

TEST(SeveralKeyboardsAndAnApplication, AKeyTheProgramSwallowsNeverReachesItAndOthersDo) {
    wintest::startListenersOnce();
    multiMouseEnabled = false;  // keys stay where the focus is unless a decision says otherwise
    keytarget::KeyTarget target(L"several_keyboards");
    ASSERT_TRUE(target.start());
    const LibraryHookRemovedAtEnd tidy;

    registerTwoKeyboardsAndTheLibrary(target);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());

    // The current keyboard types: the program lets the key through.
    driver::injectKeyCombination({'P'});
    ASSERT_TRUE(target.waitForLine("up 80", 5000));
    EXPECT_TRUE(target.has("down 80"));
    EXPECT_TRUE(driver::samePath(driver::widen(target.libraryPath()),
                                 driver::folderOfThisProgram() + L"\\CorvaneHelper.dll"))
        << target.libraryPath();

    // The second keyboard is the current one and still holds a key: a key of the system's
    // keyboard is decided as redirected, swallowed in the application and not sent again.
    currentKeyboard = 1;
    kbIsAnyKeyDown[1] = true;
    driver::injectKeyCombination({'S'});
    EXPECT_TRUE(target.waitForLine("up 83", 5000));  // releases are never swallowed
    EXPECT_FALSE(target.has("down 83"));
    EXPECT_FALSE(target.has("char 115"));  // s
}

// The application asks about a key only once it takes the key from its queue, which a busy
// machine can delay far past the moment the key was decided: its thread is held here for 300 ms
// after the decision. The key decided "swallow" is still never typed.
TEST(SeveralKeyboardsAndAnApplication, AKeyDecidedSwallowStaysSwallowedWhenAskedLate) {
    wintest::startListenersOnce();
    multiMouseEnabled = false;
    keytarget::KeyTarget target(L"swallow_asked_late");
    ASSERT_TRUE(target.start());
    const LibraryHookRemovedAtEnd tidy;

    twoKeyboardsReadyForAKey(target);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());

    // The second keyboard is the current one and still holds a key: a key of the system's
    // keyboard is swallowed in the application and not sent again.
    currentKeyboard = 1;
    kbIsAnyKeyDown[1] = true;
    {
        const e2e::SuspendedThread application(GetWindowThreadProcessId(target.window(), nullptr));
        ASSERT_TRUE(application.suspended());
        driver::injectKeyCombination({'S'});
        ASSERT_TRUE(waits::waitUntil(
            [] {
                std::lock_guard<std::mutex> lock(keyDecisionBufferMutex);
                return std::any_of(keyDecisionBuffer.begin(), keyDecisionBuffer.end(),
                                   [](const KeyboardDecisionRecord& record) {
                                       return record.virtualKeyCode == 'S' && record.decision != 0;
                                   });
            },
            WAIT_MS, "the key to be decided as swallowed"));
        Sleep(300);  // the application is busy: its question comes long after the decision
    }
    EXPECT_TRUE(target.waitForLine("up 83", WAIT_MS));  // releases are never swallowed
    EXPECT_FALSE(target.has("down 83")) << recorded(target);
    EXPECT_FALSE(target.has("char 115"));  // s
}

// The configuration window in this process, beside its listener threads.
class MultiKeyboardInTheConfigurationWindow : public ConfigWindowInProcessTest {
  protected:
    void SetUp() override {
        ConfigWindowInProcessTest::SetUp();
        wintest::startListenersOnce();
        multiMouseEnabled = false;  // keys stay where the focus is unless a decision says so
    }
};

TEST_F(MultiKeyboardInTheConfigurationWindow, TheHookItInstallsOutlivesTheWindow) {
    const wintest::ProgramPictures pictures;
    keytarget::KeyTarget target(L"multi_keyboard_config_window");
    ASSERT_TRUE(target.start());
    const LibraryHookRemovedAtEnd tidy;
    ASSERT_NO_FATAL_FAILURE(registerTheSystemsKeyboardAndASecondOne(target));
    ASSERT_FALSE(dllKeyHookInstalled);  // no key of the system's keyboard came since

    HWND config = open();
    ASSERT_NE(config, nullptr);
    const DWORD configThread = GetWindowThreadProcessId(config, nullptr);
    ASSERT_TRUE(driver::clickControl(config, ConfigId::MULTI_KEYBOARD));
    ASSERT_EQ(driver::readControl(config, ConfigId::MULTI_KEYBOARD).check, 0);
    ASSERT_TRUE(driver::clickControl(config, ConfigId::MULTI_KEYBOARD));
    ASSERT_EQ(driver::readControl(config, ConfigId::MULTI_KEYBOARD).check, 1);
    ASSERT_TRUE(waits::waitUntil([] { return dllKeyHookInstalled.load(); }, WAIT_MS,
                                 "the library's key hook to be installed", driver::pumpMessages,
                                 10));

    // The keyboard-input thread installed it, for its own window.
    HWND keyboardWindow = static_cast<HWND>(rawInputKeyboardWnd.load());
    const DWORD keyboardThread = GetWindowThreadProcessId(keyboardWindow, nullptr);
    const std::optional<KeyTargetRecord> record = keytarget::sessionRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->threadId, keyboardThread);
    EXPECT_NE(record->threadId, configThread);
    EXPECT_EQ(keytarget::windowOf(*record), keyboardWindow);
    EXPECT_EQ(record->processId, GetCurrentProcessId());
    wintest::settle();
    driver::saveWindowPng(config, driver::artifactPath(L"config_window_multi_keyboard.png"));

    PostMessageA(config, WM_CLOSE, 0, 0);
    ASSERT_TRUE(waitUntilClosed());  // the configuration thread has ended
    EXPECT_TRUE(dllKeyHookInstalled);
    // The application is in front again, so keyboard raw input is heard again.
    ASSERT_TRUE(target.bringToFront());
    ASSERT_TRUE(waits::waitUntil([] { return !rawKeyInputListenerTempDisabled; }, WAIT_MS,
                                 "the keyboard listener to be enabled"));
    // Wine starts delivering keyboard raw input to a listener registered while the foreground
    // changes only some time later: type a key nobody decides on until the listener hears one.
    const int64_t heardBefore = lastKeyboardRawInputTime();
    ASSERT_TRUE(waits::waitUntil(
        [heardBefore] {
            driver::injectKeyCombination({VK_F13});
            return waits::pollUntil(
                [heardBefore] { return lastKeyboardRawInputTime() != heardBefore; }, 200);
        },
        WAIT_MS, "the keyboard listener to hear a key"));

    // The second keyboard is the current one and still holds a key: a key of the system's
    // keyboard is decided as redirected and swallowed in the application.
    currentKeyboard = 1;
    kbIsAnyKeyDown[1] = true;
    driver::injectKeyCombination({'S'});
    EXPECT_TRUE(target.waitForLine("up 83", WAIT_MS));  // releases are never swallowed
    EXPECT_FALSE(target.has("down 83"));
    EXPECT_FALSE(target.has("char 115"));  // s
}

// A key pressed on a keyboard that is not the current one, while another application is in
// front: the keyboard-input thread brings the keyboard's own window forward, sets the lock keys to
// that keyboard's states and sends the key again there; the library swallows the original in the
// application that had the focus. The paired window receives the key exactly once, with the
// pressed key's scan code and extended flag and no extra information, after the lock key that
// carries the program's marker.
TEST(SeveralKeyboardsAndAnApplication, ARedirectedKeyArrivesOnceInTheKeyboardsOwnWindow) {
    wintest::startListenersOnce();
    multiMouseEnabled = false;  // keyboards keep windows of their own
    keytarget::KeyTarget paired(L"redirect_paired");
    ASSERT_TRUE(paired.start());
    const HWND pairedWindow = paired.window();
    ASSERT_NE(pairedWindow, nullptr);
    keytarget::KeyTarget other(L"redirect_other");
    ASSERT_TRUE(other.start());
    const LibraryHookRemovedAtEnd tidy;

    twoKeyboardsReadyForAKey(other);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());

    // The system's keyboard belongs to the paired window; the second keyboard typed last, with
    // another Scroll Lock state.
    keyboardAssignedToMouse[0] = -2;
    keyboardAssignedToWindow[0] = pairedWindow;
    currentKeyboard = 1;
    kbScrollLockState[1] = !kbScrollLockState[0].load();
    kbIsAnyKeyDown[1] = false;
    const bool scrollLockBefore = (GetKeyState(VK_SCROLL) & 1) != 0;

    constexpr WORD RIGHT_ARROW_SCAN = 0x4D;
    INPUT press{};
    press.type = INPUT_KEYBOARD;
    press.ki.wVk = VK_RIGHT;
    press.ki.wScan = RIGHT_ARROW_SCAN;
    press.ki.dwFlags = KEYEVENTF_EXTENDEDKEY;
    INPUT release = press;
    release.ki.dwFlags |= KEYEVENTF_KEYUP;
    SendInput(1, &press, sizeof(INPUT));
    SendInput(1, &release, sizeof(INPUT));

    const std::string resent = "key " + std::to_string(VK_RIGHT) + " scan " +
                               std::to_string(RIGHT_ARROW_SCAN) + " extended 1 extra 0";
    EXPECT_TRUE(paired.waitForLine(resent, 5000))
        << "the key never reached the paired window\npaired:\n"
        << recorded(paired) << "other:\n"
        << recorded(other) << "mixed " << mixedKeyboardActions.load() << " current "
        << currentKeyboard.load() << " last raw " << lastKeyboardRawInput.load();
    EXPECT_TRUE(waits::nothingWithin(
        500,
        [&] {
            return paired.count("down " + std::to_string(VK_RIGHT)) > 1 || paired.count(resent) > 1;
        },
        "a second copy of the key", driver::pumpMessages, 10));
    EXPECT_EQ(paired.count("down " + std::to_string(VK_RIGHT)), 1);
    EXPECT_EQ(paired.count(resent), 1);
    EXPECT_EQ(paired.count("key " + std::to_string(VK_SCROLL) + " scan 0 extended 0 extra 12348"),
              1)
        << "Scroll Lock set to the keyboard's state, marked as the program's own\n"
        << recorded(paired) << "other:\n"
        << recorded(other);
    EXPECT_FALSE(other.has("down " + std::to_string(VK_RIGHT)))
        << "the original key was swallowed where the focus was";
    EXPECT_EQ(GetForegroundWindow(), pairedWindow);
    EXPECT_EQ(currentKeyboard, 0);

    if (((GetKeyState(VK_SCROLL) & 1) != 0) != scrollLockBefore) {
        driver::injectKeyCombination({VK_SCROLL});  // leave the system's lock as it was
    }
}

}  // namespace

namespace {

// The order of the key lines in a record; -1 for a line not there.
int lineIndex(const std::vector<std::string>& lines, const std::string& line) {
    const auto found = std::find(lines.begin(), lines.end(), line);
    return found == lines.end() ? -1 : static_cast<int>(found - lines.begin());
}

// Two keys typed on the keyboard that belongs to another window than the one in front: the
// first brings its window forward, the second is typed once that window has the focus. The
// application in front never takes its keys, as one without the library never asks (another
// bitness, a higher integrity level): the copy of the first key does not wait for its question,
// and the second key, should it reach the paired window before that copy, is swallowed there and
// follows it. Both keys arrive in the paired window once each, in the order typed, and none in
// the other.
TEST(SeveralKeyboardsAndAnApplication, KeysOfAPairedKeyboardArriveInOrderWhenTheOtherNeverAsks) {
    wintest::startListenersOnce();
    multiMouseEnabled = false;  // keyboards keep windows of their own
    keytarget::KeyTarget paired(L"order_paired");
    ASSERT_TRUE(paired.start());
    const HWND pairedWindow = paired.window();
    ASSERT_NE(pairedWindow, nullptr);
    keytarget::KeyTarget typing(L"order_typing");
    ASSERT_TRUE(typing.start());
    const LibraryHookRemovedAtEnd tidy;
    ASSERT_NO_FATAL_FAILURE(twoKeyboardsReadyForAKey(typing));
    keytarget::KeyTarget other(L"order_other");
    ASSERT_TRUE(other.start(L"/no-keys"));

    // The system's keyboard belongs to the paired window; the second keyboard typed last, with
    // the same lock states.
    keyboardAssignedToMouse[0] = -2;
    keyboardAssignedToWindow[0] = pairedWindow;
    currentKeyboard = 1;
    kbIsAnyKeyDown[1] = false;
    kbCapsLockState[1] = kbCapsLockState[0].load();
    kbNumLockState[1] = kbNumLockState[0].load();
    kbScrollLockState[1] = kbScrollLockState[0].load();

    driver::injectKeyCombination({'H'});
    // A user types on once the window shows the focus. Wine hears no key typed before that.
    ASSERT_TRUE(driver::pumpUntil([&] { return paired.hasKeyboardFocus(); }, WAIT_MS))
        << "the paired window never came in front with the keyboard focus";
    driver::injectKeyCombination({'I'});
    // A key that reached the window before the first key's copy is swallowed there and sent
    // again behind it: its release may come before its press.
    EXPECT_TRUE(paired.waitForLine("down 72", WAIT_MS)) << recorded(paired);
    EXPECT_TRUE(paired.waitForLine("down 73", WAIT_MS)) << recorded(paired);
    EXPECT_TRUE(waits::nothingWithin(
        300, [&] { return paired.count("down 72") > 1 || paired.count("down 73") > 1; },
        "a second copy of a key", driver::pumpMessages, 10));
    const std::vector<std::string> lines = paired.lines();
    EXPECT_EQ(paired.count("down 72"), 1) << recorded(paired);
    EXPECT_EQ(paired.count("down 73"), 1) << recorded(paired);
    EXPECT_LT(lineIndex(lines, "down 72"), lineIndex(lines, "down 73")) << recorded(paired);
    EXPECT_FALSE(other.has("down 72")) << recorded(other);
    EXPECT_FALSE(other.has("down 73")) << recorded(other);
}

}  // namespace
