// A recording fake of the keyboard hook's services, and a fixture with the program-wide state
// as the program starts it: three screens side by side, mouse 0 on the first, Alt+Q and
// Alt+Shift+T as the macro keys.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "input/hooks/key_hook_logic.h"
#include "state/globals.h"
#include "tests/state/program_state.h"

// Stands in for the key hook's system services: queries are answered from public fields a test
// sets, and every call with a side effect is appended to `calls` as a string, in the order it
// happened.
class FakeKeyHookServices : public KeyHookServices {
  public:
    int64_t clock = 1'000'000'000;
    bool shift = false;
    bool control = false;
    bool bounded = false;
    std::map<uint32_t, bool> lockStates;
    std::vector<std::string> deviceIds = {"MON-A", "MON-B", "MON-C"};
    // Entries are built by `at` and `of`; for example, moveMouse({10, 20}) records
    // "moveMouse(10,20)" and hideGhostCursor(2) records "hideGhost(2)".
    std::vector<std::string> calls;

    // Only a whole entry matches, so a test must give the arguments too, e.g. "capture(0)" and not
    // "capture".
    bool called(const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    static std::string at(const char* what, PointI p) {
        return std::string(what) + "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    }
    // A bool is widened to an integer here, so setProgramPaused(true) records
    // "setProgramPaused(1)".
    static std::string of(const char* what, int64_t value) {
        return std::string(what) + "(" + std::to_string(value) + ")";
    }

    int64_t nowMs() override { return clock; }
    int64_t nowSeconds() override { return clock / 1000; }
    // Letters, digits and the punctuation of the macro-key table map to themselves.
    int32_t characterOfKey(uint32_t vk) override {
        // Any code outside '0'–'9' and 'A'–'Z' yields 0.
        return (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z') ? static_cast<int32_t>(vk) : 0;
    }
    bool shiftDown() override { return shift; }
    bool controlDown() override { return control; }
    // operator[] inserts false for a key never set, so an unset lock key reads as off.
    bool lockKeyOn(uint32_t vk) override { return lockStates[vk]; }
    std::vector<std::string> screenDeviceIds() override { return deviceIds; }
    void checkMonitors() override { calls.push_back("checkMonitors"); }
    bool isMouseBounded() override { return bounded; }
    void setCursorPosNow(PointI p) override { calls.push_back(at("setCursorPos", p)); }
    void moveMouse(PointI p) override { calls.push_back(at("moveMouse", p)); }
    void hideGhostCursor(int32_t m) override { calls.push_back(of("hideGhost", m)); }
    void startCursorCapture(int32_t m) override { calls.push_back(of("capture", m)); }
    // The focus return takes the key unless told it is refused; keys held meanwhile, in order.
    bool refusesFocusReturn = false;
    bool holdingKeys = false;
    std::vector<KeyInput> held;
    // The call is recorded even when refused; windowA is recorded as "focus(10)". When accepted,
    // the key is the first in `held`.
    bool returnFocusWithKey(WindowHandle w, const KeyInput& key) override {
        calls.push_back(of("focus", reinterpret_cast<intptr_t>(w)));
        if (refusesFocusReturn) {
            return false;
        }
        holdingKeys = true;
        held.push_back(key);
        return true;
    }
    bool holdKeyForFocusReturn(const KeyInput& key) override {
        // Nothing here turns holding off again, so after one accepted focus return every later key
        // is held, in arrival order.
        if (holdingKeys) {
            held.push_back(key);
        }
        return holdingKeys;
    }
    void checkForegroundWindowAsync() override { calls.push_back("checkForeground"); }
    void setProgramPaused(bool paused) override {
        calls.push_back(of("setProgramPaused", paused));
        // Writes the program-wide flag as well, so the hook logic sees the pause it asked for.
        programPaused = paused;
    }
    void startKeyUpCheck() override { calls.push_back("keyUpCheck"); }
    void requestHookReset(const char* warning) override {
        calls.push_back(std::string("reset: ") + warning);
    }
};

class KeyHookStateTest : public ::testing::Test {
  protected:
    FakeKeyHookServices services;
    WindowHandle windowA = reinterpret_cast<WindowHandle>(0xA);

    // The three screens touch edge to edge: 0 + 1920 = 1920 and 1920 + 1280 = 3200.
    void SetUp() override {
        resetProgramState();
        screenCount = 3;
        {
            std::lock_guard<std::mutex> lock(screensMutex);
            screens[0] = ScreenInfo{0, 0, 1920, 1080, 1.0f};
            screens[1] = ScreenInfo{1920, 0, 1280, 1024, 1.0f};
            screens[2] = ScreenInfo{3200, 0, 1024, 768, 1.0f};
        }
        mouseCount = 1;
        keyboardCount = 1;
        currentKeyboard = 0;
        // Both points fall inside their screens: 2581 lies in [1920, 3200) with 517 below 1024,
        // and 3733 lies in [3200, 4224) with 389 below 768.
        screenLastMouse[0][1] = PointI{2581, 517};
        screenLastMouse[0][2] = PointI{3733, 389};
        foregroundWindows[0] = windowA;
        returnFocusOnMouseChange = false;
        multiKeyboardEnabled = false;
    }

    KeyVerdict send(uintptr_t message, uint32_t vk, bool alt = false, uint64_t extra = 0) {
        KeyHookEvent event;
        event.virtualKey = vk;
        event.flags = alt ? HOOK_FLAG_ALTDOWN : 0;
        event.extraInfo = extra;
        // The first argument is always true, and extraInfo defaults to 0.
        return handleKeyHookEvent(true, message, event, services);
    }
    void orderMonitors(const std::vector<std::pair<std::string, int32_t>>& ordering) {
        // The whole ordering is replaced under its mutex, so the hook never reads a half-written
        // list.
        std::lock_guard<std::mutex> lock(monitorOrderingMutex);
        monitorOrdering = ordering;
    }
};
