// A recording fake of the mouse-input thread's services, with two 1920 x 1080 screens side by
// side, and a fixture that gives the program-wide state its start values.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "input/hooks/mouse_hook_logic.h"
#include "input/mouse_input_services.h"
#include "state/globals.h"
#include "tests/state/program_state.h"

// Each call with an effect is recorded as a string in `calls`, for example "moveMouse(3,4)", and
// tests check it with called() or count(). Each query answers from a public field that a test sets
// before it runs the code under test.
class FakeMouseInputServices : public MouseInputServices {
  public:
    // Milliseconds; nowSeconds() divides by 1000, so this start reads as 1'000'000 s.
    int64_t clock = 1'000'000'000;
    // The left screen covers x from 0 to 1919 and the right from 1920 to 3839, both with y from 0
    // to 1079.
    std::vector<ScreenInfo> screenList = {{0, 0, 1920, 1080, 1.0f}, {1920, 0, 1920, 1080, 1.0f}};
    bool bounded = false;
    // What lookupMouseDecision answers for every message.
    bool decision = false;
    PointI primarySize{1920, 1080};
    uintptr_t messageExtraInfo = 0;  // extra information of the message carrying raw input
    std::vector<std::string> calls;
    bool penAtFocusRequest = false;  // lastMoveWasPen when the focus return was asked for

    // "what(x,y)"; with an empty `what` it gives just "(x,y)", which other records append after
    // their own part.
    static std::string at(const char* what, PointI p) {
        return std::string(what) + "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    }
    static std::string of(const char* what, int64_t value) {
        return std::string(what) + "(" + std::to_string(value) + ")";
    }
    // called() asks whether a call happened at least once, while count() counts exact repeats of
    // the same string.
    bool called(const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    size_t count(const std::string& call) const {
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
    }

    int64_t nowMs() override { return clock; }
    int64_t nowSeconds() override { return clock / 1000; }
    // Bounds are half-open: x = 1920 falls on screen 1, not screen 0, and a point off both screens
    // gives -1.
    int32_t screenFromPoint(PointI p) override {
        for (size_t s = 0; s < screenList.size(); ++s) {
            const ScreenInfo& r = screenList[s];
            if (p.x >= r.left && p.x < r.left + r.width && p.y >= r.top && p.y < r.top + r.height) {
                return static_cast<int32_t>(s);
            }
        }
        return -1;
    }
    // Copies no more than maxCount entries and returns how many it copied; a maxCount of 1 yields
    // only the left screen.
    int32_t copyScreens(ScreenInfo* out, int32_t maxCount) override {
        const auto n = std::min<int32_t>(maxCount, static_cast<int32_t>(screenList.size()));
        std::copy(screenList.begin(), screenList.begin() + n, out);
        return n;
    }
    bool isMouseBounded() override { return bounded; }
    void moveMouse(PointI p) override { calls.push_back(at("moveMouse", p)); }
    void setCursorPosNow(PointI p) override { calls.push_back(at("setCursorPos", p)); }
    void startPointerRestore(PointI p) override { calls.push_back(at("restore", p)); }
    void startPointerMove(PointI p) override { calls.push_back(at("pointerTask", p)); }
    void sleepMs(int32_t ms) override { calls.push_back(of("sleep", ms)); }
    void showGhostCursor(int32_t m) override { calls.push_back(of("showGhost", m)); }
    void hideGhostCursor(int32_t m) override { calls.push_back(of("hideGhost", m)); }
    void startCursorCapture(int32_t m) override { calls.push_back(of("capture", m)); }
    void createGhostPointers(int32_t m) override { calls.push_back(of("createGhosts", m)); }
    // Keeps the mouse index and only the box's top-left, for example "moveGhost(1)(1920,0)"; the
    // box's size is not recorded.
    void moveGhostWindows(int32_t m, BoxI r) override {
        calls.push_back(of("moveGhost", m) + at("", PointI{r.x, r.y}));
    }
    // Also takes a snapshot of lastMoveWasPen at the moment of the request, so a test can check
    // the flag as it was then even if it changes later.
    void startFocusReturn(WindowHandle w) override {
        calls.push_back(of("focusTask", reinterpret_cast<intptr_t>(w)));
        penAtFocusRequest = lastMoveWasPen.load();
    }
    void startInstantFocusReturn(WindowHandle w) override {
        calls.push_back(of("instantFocus", reinterpret_cast<intptr_t>(w)));
    }
    void checkForegroundWindowAsync() override { calls.push_back("checkForeground"); }
    void focusOnMouseChange() override { calls.push_back("focusOnMouseChange"); }
    // Records the message number, ignores the event and answers with `decision`.
    bool lookupMouseDecision(uintptr_t message, const MouseHookEvent&) override {
        calls.push_back(of("lookup", static_cast<int64_t>(message)));
        return decision;
    }
    void mouseRawInputPresumedLost() override { calls.push_back("rawInputLost"); }
    void setWindowPlacements(int32_t s) override { calls.push_back(of("placeWindows", s)); }
    void startDelayedClick(PointI p, int32_t delayMs) override {
        calls.push_back(at("delayedClick", p) + of("", delayMs));
    }
    void startBenchmarkSaveCheck() override { calls.push_back("benchmarkCheck"); }
    void mouseHookPresumedDead() override { calls.push_back("hookDead"); }
    // Recorded so that a test can count how often device names are read; the readable flag and the
    // extra information below answer without a record.
    std::string rawDeviceName(const RawInputRecord& r) override {
        calls.push_back("readName");
        return r.deviceName;
    }
    bool rawDeviceInfoReadable(const RawInputRecord& r) override { return r.deviceInfoReadable; }
    uintptr_t rawMessageExtraInfo(const RawInputRecord&) override { return messageExtraInfo; }
    PointI primaryScreenSize() override { return primarySize; }
    void replayMouseInput(PointI p, uint32_t flag, int16_t data) override {
        calls.push_back(at("replay", p) + of("", flag) + of("", data));
    }
    void searchForHidToMonitorAssociations() override { calls.push_back("searchHidMonitors"); }
    void startHidMonitorLearning(DeviceHandle d) override {
        calls.push_back(of("learnHidMonitor", reinterpret_cast<intptr_t>(d)));
    }
};

// The fake that mouseInputServices() answers in the host tests.
FakeMouseInputServices& installedFakeServices();

// The program-wide state as the program starts it, with two screens and one mouse at
// (500, 400) on the left screen whose remembered window is 0xA.
class MouseInputStateTest : public ::testing::Test {
  protected:
    // Bound once to the installed fake, the same object the code under test is answered by. SetUp
    // assigns a fresh fake into it rather than rebinding the reference, so the code under test
    // sees the reset values.
    FakeMouseInputServices& services = installedFakeServices();
    WindowHandle windowA = reinterpret_cast<WindowHandle>(0xA);

    // The fake is reset first, then the pointer restore and the program state. The screens, the
    // mouse and the window are written after resetProgramState, so these are the values each test
    // starts from.
    void SetUp() override {
        services = FakeMouseInputServices{};
        forgetPointerRestore();
        resetProgramState();
        // Matches the two entries copied into `screens` just below.
        screenCount = 2;
        {
            // Writes to `screens` are made under screensMutex, as in the rest of the program.
            std::lock_guard<std::mutex> lock(screensMutex);
            screens[0] = services.screenList[0];
            screens[1] = services.screenList[1];
        }
        screenLastMouse[0][0] = PointI{500, 400};
        // 0xA is only a tag, never a real window: the fake records it as "focusTask(10)" or
        // "instantFocus(10)".
        foregroundWindows[0] = windowA;
    }
};
