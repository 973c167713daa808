// The input threads under Wine: listener windows, ghost-pointer windows, raw-input
// registration, the low-level hooks and device removal through the window procedures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "hooklib/key_hook.h"
#include "input/ghost_pointer/ghost_pointer_shape_win32.h"
#include "input/ghost_pointer/ghost_pointers.h"
#include "input/ghost_pointer/ghost_state.h"
#include "input/hooks/hooks_win32.h"
#include "input/input_messages.h"
#include "input/multi_keyboard/keyboard_input_services.h"
#include "input/raw_input/listeners.h"
#include "input/raw_input/raw_input_win32.h"
#include "input/watchdogs/hook_reset_win32.h"
#include "state/corvane.h"
#include "input/watchdogs/watchdogs.h"
#include "state/globals.h"
#include "state/window_names.h"
#include "support/device_names.h"
#include "tests/common/wait_checks.h"
#include "tests/driver/driver.h"
#include "tests/driver/hidden_tool_window.h"
#include "tests/input/raw_input/listener_fixtures_win32.h"
#include "tests/input/raw_input/raw_input_player.h"

namespace {

// Two mice for the watchdogs, the first being the system's one mouse, so that its input reaches
// the raw side as a registered mouse's and registers no new one.
void twoMiceWithTheSystemsMouseFirst() {
    UINT count = 0;
    GetRawInputDeviceList(nullptr, &count, sizeof(RAWINPUTDEVICELIST));
    std::vector<RAWINPUTDEVICELIST> devices(count);
    if (count > 0 && GetRawInputDeviceList(devices.data(), &count, sizeof(RAWINPUTDEVICELIST)) !=
                         static_cast<UINT>(-1)) {
        for (const RAWINPUTDEVICELIST& device : devices) {
            if (device.dwType == RIM_TYPEMOUSE) {
                mice[0] = device.hDevice;
                break;
            }
        }
    }
    mouseCount = 2;
}

HWND mouseWindow() {
    return static_cast<HWND>(rawInputMouseWnd.load());
}
HWND keyboardWindow() {
    return static_cast<HWND>(rawInputKeyboardWnd.load());
}
HWND ghostWindow(int m) {
    return static_cast<HWND>(ghostCursorWnds[m].load());
}
HWND invertedGhostWindow(int m) {
    return static_cast<HWND>(ghostCursorWndsInv[m].load());
}

std::string classOf(HWND window) {
    char name[256] = {};
    GetClassNameA(window, name, sizeof(name));
    return name;
}

std::string titleOf(HWND window) {
    char title[256] = {};
    GetWindowTextA(window, title, sizeof(title));
    return title;
}

DWORD threadOf(HWND window) {
    return GetWindowThreadProcessId(window, nullptr);
}

int ghostWindowsOfThisProcess() {
    struct Count {
        int windows = 0;
    } count;
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            if (process == GetCurrentProcessId() && classOf(window) == GHOST_POINTER_CLASS) {
                ++reinterpret_cast<Count*>(data)->windows;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count.windows;
}

class Listeners : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { wintest::startListenersOnce(); }
    void SetUp() override {
        programPaused = false;
        multiMouseEnabled = true;
        multiKeyboardEnabled = true;
        mouseCount = 0;
        keyboardCount = 0;
    }
    void TearDown() override {
        mouseCount = 0;
        keyboardCount = 0;
    }
};

TEST_F(Listeners, WindowsExistWithTheirStylesOnTwoThreads) {
    ASSERT_TRUE(IsWindow(mouseWindow()));
    ASSERT_TRUE(IsWindow(keyboardWindow()));
    EXPECT_EQ(FindWindowA(MOUSE_LISTENER_CLASS, MOUSE_LISTENER_TITLE), mouseWindow());
    EXPECT_EQ(FindWindowA(KEYBOARD_LISTENER_CLASS, KEYBOARD_LISTENER_TITLE), keyboardWindow());
    driver::expectHiddenToolWindow(mouseWindow());
    driver::expectHiddenToolWindow(keyboardWindow());

    const DWORD mouseThread = threadOf(mouseWindow());
    const DWORD keyboardThread = threadOf(keyboardWindow());
    EXPECT_NE(mouseThread, keyboardThread);
    EXPECT_NE(mouseThread, GetCurrentThreadId());
    EXPECT_NE(keyboardThread, GetCurrentThreadId());
    EXPECT_EQ(Corvane::Instance()->mouseInputThreadId, mouseThread);
    EXPECT_EQ(Corvane::Instance()->keyboardInputThreadId, keyboardThread);
}

TEST_F(Listeners, Mouse0HasItsTwoGhostPointerWindows) {
    for (HWND window : {ghostWindow(0), invertedGhostWindow(0)}) {
        ASSERT_TRUE(IsWindow(window));
        EXPECT_EQ(classOf(window), GHOST_POINTER_CLASS);
        EXPECT_EQ(titleOf(window), GHOST_POINTER_TITLE);
        EXPECT_EQ(threadOf(window), threadOf(mouseWindow()));
        driver::expectToolWindowStyles(window);
    }
    EXPECT_EQ(GetWindowLongPtrA(ghostWindow(0), GWLP_USERDATA), 0);
    EXPECT_EQ(GetWindowLongPtrA(invertedGhostWindow(0), GWLP_USERDATA), -100);
}

TEST_F(Listeners, RawInputIsRegisteredForTheListenerWindows) {
    UINT count = 0;
    GetRegisteredRawInputDevices(nullptr, &count, sizeof(RAWINPUTDEVICE));
    std::vector<RAWINPUTDEVICE> devices(count);
    ASSERT_EQ(GetRegisteredRawInputDevices(devices.data(), &count, sizeof(RAWINPUTDEVICE)), count);
    struct Expected {
        USHORT page;
        USHORT usage;
        HWND target;
    };
    for (const Expected& expected :
         {Expected{0x01, 0x02, mouseWindow()}, Expected{0x0D, 0x04, mouseWindow()},
          Expected{0x01, 0x06, keyboardWindow()}}) {
        bool found = false;
        for (const RAWINPUTDEVICE& device : devices) {
            if (device.usUsagePage == expected.page && device.usUsage == expected.usage) {
                found = true;
                EXPECT_EQ(device.dwFlags, static_cast<DWORD>(0x2100)) << expected.usage;
                EXPECT_EQ(device.hwndTarget, expected.target) << expected.usage;
            }
        }
        EXPECT_TRUE(found) << expected.page << "/" << expected.usage;
    }
}

TEST_F(Listeners, InjectedMouseInputReachesTheHookAndTheRawInputSide) {
    ASSERT_NE(Corvane::Instance()->mouseHookHandle.load(), nullptr);
    twoMiceWithTheSystemsMouseFirst();  // the hook counts for the watchdog only with two mice
    setWatchdogCount(WatchdogCounter::MouseRawInputEventsWithoutHook, 33);
    setWatchdogCount(WatchdogCounter::MouseHookEventsWithoutRawInput, 55);
    const POINT start = driver::cursorPosition();
    driver::injectMouseMove(start.x + 5, start.y + 5);
    // Each side clears the other's count and raises its own, in either order: both end at 0 or
    // 1 once both have seen the move.
    EXPECT_TRUE(waits::waitUntil(
        [] { return watchdogCount(WatchdogCounter::MouseRawInputEventsWithoutHook) <= 1; }, 5000,
        "the raw mouse events counted without a hook to fall to 1"));
    EXPECT_TRUE(waits::waitUntil(
        [] { return watchdogCount(WatchdogCounter::MouseHookEventsWithoutRawInput) <= 1; }, 5000,
        "the hook events counted without raw input to fall to 1"));
}

TEST_F(Listeners, CreatingGhostPointersAgainDestroysTheOldPair) {
    const HWND oldNormal = ghostWindow(0);
    const HWND oldInverted = invertedGhostWindow(0);
    ASSERT_TRUE(IsWindow(oldNormal));
    PostMessageA(mouseWindow(), WM_CREATE_GHOST_POINTERS, 0, 0);
    ASSERT_TRUE(waits::waitUntil(
        [&] { return ghostWindow(0) != oldNormal && invertedGhostWindow(0) != oldInverted; }, 5000,
        "a new ghost-pointer pair"));
    EXPECT_FALSE(IsWindow(oldNormal));
    EXPECT_FALSE(IsWindow(oldInverted));
    EXPECT_TRUE(IsWindow(ghostWindow(0)));
    EXPECT_TRUE(IsWindow(invertedGhostWindow(0)));
    EXPECT_EQ(ghostWindowsOfThisProcess(), 2);
}

TEST_F(Listeners, GhostPointerRequestsOutsideTheMouseRangeAreIgnored) {
    const int before = ghostWindowsOfThisProcess();
    PostMessageA(mouseWindow(), WM_CREATE_GHOST_POINTERS, static_cast<WPARAM>(MAX_DEVICES), 0);
    PostMessageA(mouseWindow(), WM_CREATE_GHOST_POINTERS, static_cast<WPARAM>(-1), 0);
    // A message sent after the posted ones returns once they have been handled.
    SendMessageA(mouseWindow(), WM_NULL, 0, 0);
    EXPECT_EQ(ghostWindowsOfThisProcess(), before);
}

TEST_F(Listeners, RemovingMouse0WhileAnotherRemainsHandsItsSlotOver) {
    PostMessageA(mouseWindow(), WM_CREATE_GHOST_POINTERS, 1, 0);
    ASSERT_TRUE(waits::waitUntil([] { return IsWindow(invertedGhostWindow(1)) != FALSE; }, 5000,
                                 "mouse 1's inverted ghost pointer"));
    const HWND oldMouse0 = ghostWindow(0);
    const HWND oldMouse0Inverted = invertedGhostWindow(0);
    const HWND mouse1 = ghostWindow(1);
    const HWND mouse1Inverted = invertedGhostWindow(1);
    mice[0] = reinterpret_cast<DeviceHandle>(0xA1);
    mice[1] = reinterpret_cast<DeviceHandle>(0xA2);
    mouseCount = 2;

    SendMessageA(mouseWindow(), WM_INPUT_DEVICE_CHANGE, GIDC_REMOVAL, 0xA1);

    EXPECT_EQ(mouseCount, 1);
    EXPECT_EQ(mice[0], reinterpret_cast<DeviceHandle>(0xA2));
    EXPECT_FALSE(IsWindow(oldMouse0));
    EXPECT_FALSE(IsWindow(oldMouse0Inverted));
    EXPECT_EQ(ghostWindow(0), mouse1);
    EXPECT_EQ(invertedGhostWindow(0), mouse1Inverted);
    EXPECT_EQ(GetWindowLongPtrA(mouse1, GWLP_USERDATA), 0);
    EXPECT_EQ(GetWindowLongPtrA(mouse1Inverted, GWLP_USERDATA), -100);
    EXPECT_EQ(ghostWindow(1), nullptr);
    EXPECT_EQ(ghostWindowsOfThisProcess(), 2);
}

// Three mice; mouse 1's pointer could not be read (its ghost draws the standard arrow, over white
// in the inverted window), mouse 2 draws a hand of its own size. Mouse 1 goes while its ghost is
// drawn: mouse 2, now mouse 1, still draws its own hand, at its own size, in its own window.
TEST_F(Listeners, AMouseRemovedWhileItsGhostIsDrawnLeavesTheNextMouseItsOwnShape) {
    for (WPARAM m : {1, 2}) {
        PostMessageA(mouseWindow(), WM_CREATE_GHOST_POINTERS, m, 0);
    }
    ASSERT_TRUE(waits::waitUntil(
        [] { return IsWindow(invertedGhostWindow(1)) && IsWindow(invertedGhostWindow(2)); }, 5000,
        "the ghost pointers of mice 1 and 2"));
    const HCURSOR hand = LoadCursor(nullptr, IDC_HAND);
    scaleMouseCursor = 1.0f;
    currentMouse = 0;
    for (int m = 0; m < 3; ++m) {
        mice[m] = reinterpret_cast<DeviceHandle>(0xD1 + m);
        onScreen[m] = 0;
        screenLastMouse[m][0] = PointI{300 + 100 * m, 300};
    }
    mouseCount = 3;
    drawsStandardArrow[1] = true;
    ghostOverWhite[1] = true;
    hotspotX[1] = 0;
    hotspotY[1] = 0;
    iconWidth[1] = 32;
    iconHeight[1] = 32;
    setCapturedCursor(2, hand);
    drawsStandardArrow[2] = false;
    ghostOverWhite[2] = false;
    hotspotX[2] = 5;
    hotspotY[2] = 1;
    iconWidth[2] = 24;
    iconHeight[2] = 40;
    const HWND mouse2 = ghostWindow(2);
    showGhostCursor(1);
    ASSERT_TRUE(waits::waitUntil(
        [] {
            RECT r{};
            GetWindowRect(invertedGhostWindow(1), &r);
            return IsWindowVisible(invertedGhostWindow(1)) && r.left == 400;
        },
        5000, "mouse 1's ghost drawn in its inverted window"));

    SendMessageA(mouseWindow(), WM_INPUT_DEVICE_CHANGE, GIDC_REMOVAL, 0xD2);

    ASSERT_EQ(mouseCount, 2);
    EXPECT_EQ(ghostWindow(1), mouse2);
    EXPECT_EQ(GetWindowLongPtrA(mouse2, GWLP_USERDATA), 1);
    EXPECT_EQ(cursorToDraw(1), hand);
    showGhostCursor(1);
    // Its place and size are set by its own thread (the window was made visible, off screen).
    RECT drawn{};
    EXPECT_TRUE(waits::waitUntil(
        [mouse2, &drawn] {
            GetWindowRect(mouse2, &drawn);
            return IsWindowVisible(mouse2) && drawn.left == 500 - 5 && drawn.top == 300 - 1;
        },
        5000, "the former mouse 2's own ghost window drawn at its place"));
    EXPECT_EQ(drawn.right - drawn.left, 24);
    EXPECT_EQ(drawn.bottom - drawn.top, 40);
    // The former mouse 2 goes too, windows and all, as the other tests expect mouse 0 alone.
    SendMessageA(mouseWindow(), WM_INPUT_DEVICE_CHANGE, GIDC_REMOVAL, 0xD3);
    EXPECT_EQ(mouseCount, 1);
    EXPECT_EQ(ghostWindowsOfThisProcess(), 2);
    for (int m = 0; m < 3; ++m) {
        drawsStandardArrow[m] = false;
        ghostOverWhite[m] = false;
    }
}

TEST_F(Listeners, MouseRemovalNeedsMultiMouse) {
    mice[0] = reinterpret_cast<DeviceHandle>(0xB1);
    mouseCount = 1;
    multiMouseEnabled = false;
    SendMessageA(mouseWindow(), WM_INPUT_DEVICE_CHANGE, GIDC_REMOVAL, 0xB1);
    EXPECT_EQ(mouseCount, 1);
    multiMouseEnabled = true;
    SendMessageA(mouseWindow(), WM_INPUT_DEVICE_CHANGE, GIDC_REMOVAL, 0xB1);
    EXPECT_EQ(mouseCount, 0);
    EXPECT_TRUE(IsWindow(ghostWindow(0)));  // the only mouse's windows stay for the pointer
}

TEST_F(Listeners, KeyboardRemovalThroughTheKeyboardWindow) {
    keyboards[0] = reinterpret_cast<DeviceHandle>(0xC1);
    keyboards[1] = reinterpret_cast<DeviceHandle>(0xC2);
    keyboardCount = 2;
    currentKeyboard = 1;
    SendMessageA(keyboardWindow(), WM_INPUT_DEVICE_CHANGE, GIDC_REMOVAL, 0xC1);
    EXPECT_EQ(keyboardCount, 1);
    EXPECT_EQ(keyboards[0], reinterpret_cast<DeviceHandle>(0xC2));
    EXPECT_EQ(currentKeyboard, 0);
}

TEST_F(Listeners, KeyHookQuestionsAreAnsweredOnlyWithMultiKeyboard) {
    lowLevelKeyHookEventsWithoutDllHookEvent = 9;
    const WPARAM asking = GetCurrentThreadId();
    const LPARAM keyA = keyHookQuestionLParam('A', 0);
    EXPECT_EQ(SendMessageA(keyboardWindow(), WM_KEY_HOOK_QUERY, asking, keyA), 0);
    EXPECT_EQ(lowLevelKeyHookEventsWithoutDllHookEvent, 0);
    multiKeyboardEnabled = false;
    lowLevelKeyHookEventsWithoutDllHookEvent = 9;
    EXPECT_EQ(SendMessageA(keyboardWindow(), WM_KEY_HOOK_QUERY, asking, keyA), 0);
    EXPECT_EQ(lowLevelKeyHookEventsWithoutDllHookEvent, 9);  // not even looked at
}

TEST_F(Listeners, HooksAreInstalledAndRemovedOnTheMainThread) {
    openOnCurrentWorkScreen = true;
    Corvane* program = Corvane::Instance();
    {
        wintest::LoopThread mainThread([] { installHooks(); });
        EXPECT_NE(program->keyboardHookHandle.load(), nullptr);
        EXPECT_NE(program->foregroundEventHook.load(), nullptr);
        EXPECT_NE(program->createDestroyEventHook.load(), nullptr);
        EXPECT_NE(program->moveSizeEndEventHook.load(), nullptr);
        EXPECT_NE(program->minimiseEndEventHook.load(), nullptr);

        keyRawInputEventsWithoutHook = 12;
        INPUT key[2] = {};
        key[0].type = INPUT_KEYBOARD;
        key[0].ki.wVk = VK_F13;
        key[1] = key[0];
        key[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, key, sizeof(INPUT));
        // The hook clears the count; the keys' own raw events, handled after the hook, count
        // 1 each (raw keys count in every setup).
        EXPECT_TRUE(waits::waitUntil([] { return keyRawInputEventsWithoutHook <= 2; }, 5000,
                                     "the raw key events counted without a hook to fall to 2"));

        dllKeyHookInstalled = true;
        mainThread.run([] { uninstallHooks(); });
        EXPECT_FALSE(dllKeyHookInstalled);
        EXPECT_FALSE(UnhookWindowsHookEx(program->keyboardHookHandle));  // already removed
        EXPECT_FALSE(UnhookWindowsHookEx(program->mouseHookHandle));
    }
    openOnCurrentWorkScreen = false;

    // As after a reset: without a mouse hook, asking for the mouse window reinstalls it there.
    program->mouseHookHandle = nullptr;
    EXPECT_EQ(getInputWindow(MOUSE_LISTENER_CLASS, MOUSE_LISTENER_TITLE, "mouse"), mouseWindow());
    ASSERT_TRUE(waits::waitUntil([program] { return program->mouseHookHandle.load() != nullptr; },
                                 5000, "the mouse hook to be installed"));
    twoMiceWithTheSystemsMouseFirst();
    setWatchdogCount(WatchdogCounter::MouseRawInputEventsWithoutHook, 21);
    const POINT start = driver::cursorPosition();
    driver::injectMouseMove(start.x - 3, start.y);
    // The hook clears the count; the move's own raw event, handled after the hook, counts 1.
    EXPECT_TRUE(waits::waitUntil(
        [] { return watchdogCount(WatchdogCounter::MouseRawInputEventsWithoutHook) <= 1; }, 5000,
        "the raw mouse events counted without a hook to fall to 1"));
}

// Any program can post the install request: however often it comes, one hook is held, so
// removing that one leaves none of the program's hooks in the chain.
TEST_F(Listeners, RepeatedHookInstallRequestsHoldOneHook) {
    Corvane* program = Corvane::Instance();
    ASSERT_NE(program->mouseHookHandle.load(), nullptr);
    for (int i = 0; i < 100; ++i) {
        PostMessageA(mouseWindow(), WM_INSTALL_MOUSE_HOOK, 1, 0);
    }
    // Posted messages are handled in order (a sent one would overtake them): once the ghost
    // pointers posted last are new, every request has been handled.
    const HWND oldGhost = ghostWindow(0);
    PostMessageA(mouseWindow(), WM_CREATE_GHOST_POINTERS, 0, 0);
    ASSERT_TRUE(waits::waitUntil([oldGhost] { return ghostWindow(0) != oldGhost; }, 5000,
                                 "a new ghost pointer of mouse 0"));
    removeAllProgramHooks();

    twoMiceWithTheSystemsMouseFirst();
    setWatchdogCount(WatchdogCounter::MouseRawInputEventsWithoutHook, 21);
    const POINT start = driver::cursorPosition();
    // The system hands the move to every low-level hook before the injection returns.
    driver::injectMouseMove(start.x + 4, start.y);
    EXPECT_TRUE(waits::waitUntil(
        [] { return watchdogCount(WatchdogCounter::MouseRawInputEventsWithoutHook) >= 22; }, 5000,
        "the raw mouse events counted without a hook to reach 22"));
    SendMessageA(mouseWindow(), WM_NULL, 0, 0);
    EXPECT_EQ(watchdogCount(WatchdogCounter::MouseRawInputEventsWithoutHook),
              22);  // no hook of ours cleared the count

    // The program's own request installs it again.
    EXPECT_EQ(getInputWindow(MOUSE_LISTENER_CLASS, MOUSE_LISTENER_TITLE, "mouse"), mouseWindow());
    EXPECT_TRUE(waits::waitUntil([program] { return program->mouseHookHandle.load() != nullptr; },
                                 5000, "the mouse hook to be installed again"));
}

// Closing is the program's own business: a close request leaves both windows in place, paused
// or not, with or without multi keyboard. A closed window would be gone within milliseconds.
TEST_F(Listeners, ListenerWindowsRefuseACloseRequest) {
    for (const bool paused : {false, true}) {
        programPaused = paused;
        multiKeyboardEnabled = !paused;
        PostMessageA(mouseWindow(), WM_CLOSE, 0, 0);
        PostMessageA(keyboardWindow(), WM_CLOSE, 0, 0);
        EXPECT_TRUE(waits::nothingWithin(
            1500, [] { return !IsWindow(mouseWindow()) || !IsWindow(keyboardWindow()); },
            "a listener window closing"))
            << "paused " << paused;
    }
}

// The records WM_INPUT carries under Wine: device handle, name without NUL, deltas, keys.
TEST_F(Listeners, InjectedInputBecomesRawInputRecords) {
    std::vector<RawInputRecord> records;
    // While paused the keyboard listener leaves the registrations to this test's reader.
    programPaused = true;
    {
        wintest::LoopThread reader([] {});
        HWND window = nullptr;
        reader.run([&window, &records] {
            wintest::registerClass(
                "CorvaneTestRawInputReader", [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                    if (m == WM_INPUT) {
                        auto* sink = reinterpret_cast<std::vector<RawInputRecord>*>(
                            GetWindowLongPtrA(w, GWLP_USERDATA));
                        if (auto record = readRawInputRecord(reinterpret_cast<HRAWINPUT>(lp))) {
                            sink->push_back(*record);
                        }
                    }
                    return DefWindowProcA(w, m, wp, lp);
                });
            window = CreateWindowExA(0, "CorvaneTestRawInputReader", "", WS_POPUP, 0, 0, 1, 1,
                                     nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
            SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&records));
            RAWINPUTDEVICE devices[2] = {{0x01, 0x02, RIDEV_INPUTSINK, window},
                                         {0x01, 0x06, RIDEV_INPUTSINK, window}};
            RegisterRawInputDevices(devices, 2, sizeof(RAWINPUTDEVICE));
        });
        INPUT input[3] = {};
        input[0].type = INPUT_MOUSE;
        input[0].mi.dx = 5;
        input[0].mi.dy = -3;
        input[0].mi.dwFlags = MOUSEEVENTF_MOVE;
        input[1].type = INPUT_KEYBOARD;
        input[1].ki.wVk = 'Q';
        input[1].ki.wScan = 0x10;
        input[2] = input[1];
        input[2].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(3, input, sizeof(INPUT));
        reader.run([] {});
        waits::pollUntil(
            [&reader, &records] {
                size_t count = 0;
                reader.run([&] { count = records.size(); });
                return count >= 3;
            },
            5000);
        reader.run([window] { DestroyWindow(window); });
    }
    programPaused = false;
    // Raw input belongs to the listener windows again.
    registerMouseRawInputListener();
    registerKeyboardRawInputListener();

    ASSERT_GE(records.size(), 3u);
    const RawInputRecord& move = records[0];
    EXPECT_EQ(move.kind, RawInputKind::Mouse);
    EXPECT_NE(move.device, nullptr);
    EXPECT_EQ(move.mouse.lastX, 5);  // below the acceleration threshold
    EXPECT_EQ(move.mouse.lastY, -3);
    // A mouse record leaves the device's name to be read on demand (only unknown mice need it).
    EXPECT_FALSE(move.deviceDetailsRead);
    EXPECT_TRUE(move.deviceName.empty());
    EXPECT_FALSE(readRawInputDeviceName(move.device).empty());
    EXPECT_EQ(readRawInputDeviceName(move.device).find('\0'), std::string::npos);
    const RawInputRecord& down = records[1];
    const RawInputRecord& up = records[2];
    EXPECT_EQ(down.kind, RawInputKind::Keyboard);
    EXPECT_NE(down.device, move.device);
    EXPECT_EQ(down.keyboard.virtualKey, 'Q');
    EXPECT_EQ(down.keyboard.flags & RawKey::KEY_BREAK, 0);
    EXPECT_EQ(down.keyboard.message, static_cast<uint32_t>(WM_KEYDOWN));
    EXPECT_EQ(up.keyboard.flags & RawKey::KEY_BREAK, RawKey::KEY_BREAK);
    EXPECT_EQ(up.keyboard.message, static_cast<uint32_t>(WM_KEYUP));
    // So does a keyboard record: every key of every application waits for this path.
    EXPECT_FALSE(down.deviceDetailsRead);
    EXPECT_TRUE(down.deviceName.empty());
    EXPECT_EQ(keyboardInputServices().rawDeviceName(down), readRawInputDeviceName(down.device));
}

TEST(RawInputRecords, DigitizerReportsBeyondTheDeliveredBytesAreDropped) {
    std::vector<uint64_t> buffer(64, 0);
    auto* input = reinterpret_cast<RAWINPUT*>(buffer.data());
    input->header.dwType = RIM_TYPEHID;
    input->header.hDevice = nullptr;
    input->data.hid.dwSizeHid = 4;
    input->data.hid.dwCount = 1000;  // claims far more than the block holds
    const size_t size = offsetof(RAWINPUT, data.hid.bRawData) + 2 * 4 + 3;
    input->data.hid.bRawData[0] = 7;
    input->data.hid.bRawData[4] = 8;
    const RawInputRecord record = recordFromRawInput(*input, size, 0);
    EXPECT_EQ(record.kind, RawInputKind::Hid);
    EXPECT_EQ(record.hid.reportSize, 4u);
    EXPECT_EQ(record.hid.reportCount, 2u);
    ASSERT_EQ(record.hid.reports.size(), 8u);
    EXPECT_EQ(record.hid.reports[0], 7);
    EXPECT_EQ(record.hid.reports[4], 8);
    EXPECT_TRUE(record.deviceName.empty());
}

// The system's raw-input blocks, turned into records by the program, are the records the host
// tests play: key flags and message, absolute moves, digitizer reports, injected input.
TEST(RawInputRecords, GiveTheFieldsTheTestBuildersGive) {
    const raw::Device injected = raw::device(0, "");  // no device: nothing to look up
    std::vector<uint64_t> buffer(64, 0);
    auto* input = reinterpret_cast<RAWINPUT*>(buffer.data());

    input->header.dwType = RIM_TYPEKEYBOARD;
    input->data.keyboard.VKey = 0x25;
    input->data.keyboard.MakeCode = 0x4B;
    input->data.keyboard.Flags = RI_KEY_BREAK | RI_KEY_E0;
    input->data.keyboard.Message = WM_KEYUP;
    const RawInputRecord key = recordFromRawInput(*input, sizeof(RAWINPUT), 0);
    const RawInputRecord keyUp = raw::key(injected, 0x25, false, 0x4B, true);
    EXPECT_EQ(key.kind, keyUp.kind);
    EXPECT_EQ(key.keyboard.virtualKey, keyUp.keyboard.virtualKey);
    EXPECT_EQ(key.keyboard.makeCode, keyUp.keyboard.makeCode);
    EXPECT_EQ(key.keyboard.flags, keyUp.keyboard.flags);
    EXPECT_EQ(key.keyboard.flags, RawKey::KEY_BREAK | RawKey::KEY_E0);
    EXPECT_EQ(key.keyboard.message, keyUp.keyboard.message);
    EXPECT_FALSE(key.deviceInfoReadable);
    EXPECT_EQ(key.deviceInfoReadable, keyUp.deviceInfoReadable);

    std::fill(buffer.begin(), buffer.end(), 0);
    input->header.dwType = RIM_TYPEMOUSE;
    input->data.mouse.usFlags = MOUSE_MOVE_ABSOLUTE | MOUSE_VIRTUAL_DESKTOP;
    input->data.mouse.lLastX = 65535;
    const RawInputRecord move = recordFromRawInput(*input, sizeof(RAWINPUT), 0);
    const RawInputRecord absolute = raw::mouseAbsolute(injected, 65535, 0, true);
    EXPECT_EQ(move.kind, absolute.kind);
    EXPECT_EQ(move.mouse.flags, absolute.mouse.flags);
    EXPECT_EQ(move.mouse.flags, RawMouseMove::MOVE_ABSOLUTE | RawMouseMove::MOVE_VIRTUAL_DESKTOP);
    EXPECT_EQ(move.mouse.lastX, absolute.mouse.lastX);
    EXPECT_EQ(move.mouse.lastY, absolute.mouse.lastY);

    std::fill(buffer.begin(), buffer.end(), 0);
    input->header.dwType = RIM_TYPEHID;
    input->data.hid.dwSizeHid = 4;
    input->data.hid.dwCount = 2;
    const uint8_t delivered[8] = {1, 1, 0, 0, 2, 0, 0, 0};
    std::memcpy(input->data.hid.bRawData, delivered, sizeof delivered);
    const RawInputRecord hid =
        recordFromRawInput(*input, offsetof(RAWINPUT, data.hid.bRawData) + sizeof delivered, 0);
    const RawInputRecord reports = raw::touchReports(injected, {{1, true}, {2, false}}, 4);
    EXPECT_EQ(hid.kind, reports.kind);
    EXPECT_EQ(hid.hid.reportSize, reports.hid.reportSize);
    EXPECT_EQ(hid.hid.reportCount, reports.hid.reportCount);
    EXPECT_EQ(hid.hid.reports, reports.hid.reports);
    EXPECT_EQ(reports.hid.reports[4], 2);
    EXPECT_EQ(reports.hid.reports[1], 1);
}

// Started while paused, the listeners create their windows and their threads are known (so
// shutdown can end them), but they install no mouse hook; a later request installs the hook.
// Needs a process of its own.
TEST(ListenersWhilePaused, CreateWindowsAndKnowTheirThreadsButInstallNoHook) {
    if (wintest::listenersStarted) {
        GTEST_SKIP() << "the listeners of this process were started unpaused";
    }
    wintest::listenersStarted = true;
    wintest::registerInputWindowClasses();
    programPaused = true;
    multiKeyboardEnabled = false;
    rawInputListenerSetup();
    ASSERT_TRUE(
        waits::waitUntil([] { return IsWindow(mouseWindow()) && IsWindow(keyboardWindow()); },
                         10000, "the listener windows"));
    // The posted ghost-pointer request arrives within this time; a paused window ignores it.
    EXPECT_TRUE(waits::nothingWithin(
        1000,
        [] {
            return IsWindow(ghostWindow(0)) ||
                   Corvane::Instance()->mouseHookHandle.load() != nullptr;
        },
        "a ghost pointer or a mouse hook while paused"));
    EXPECT_FALSE(IsWindow(ghostWindow(0)));
    EXPECT_EQ(Corvane::Instance()->mouseHookHandle.load(), nullptr);
    EXPECT_EQ(Corvane::Instance()->mouseInputThreadId, threadOf(mouseWindow()));
    EXPECT_EQ(Corvane::Instance()->keyboardInputThreadId, threadOf(keyboardWindow()));

    programPaused = false;
    getInputWindow(MOUSE_LISTENER_CLASS, MOUSE_LISTENER_TITLE, "mouse");
    EXPECT_TRUE(
        waits::waitUntil([] { return Corvane::Instance()->mouseHookHandle.load() != nullptr; },
                         5000, "the mouse hook to be installed"));
}

}  // namespace
