// Several mice played through the raw-input seam: a fixture with the program's start state, two
// 1920 x 1080 screens side by side, and mice with their own device handles and names.
#pragma once

#include <string>

#include "input/multi_mouse/mouse_decision_queue.h"
#include "input/raw_input/raw_input_processing.h"
#include "input/watchdogs/watchdogs.h"
#include "tests/input/fake_mouse_input_services.h"
#include "tests/input/raw_input/raw_input_player.h"

// Mouse i of a test: handle 0x100 + i and a name long enough to be kept.
inline raw::Device testMouse(int i) {
    return raw::device(0x100 + static_cast<uintptr_t>(i),
                       "\\\\?\\HID#VID_1234&PID_" + std::to_string(1000 + i) + "#mouse");
}

class MultiMouseTest : public MouseInputStateTest {
  protected:
    void SetUp() override {
        MouseInputStateTest::SetUp();
        for (auto& handle : mice) {
            handle = nullptr;
        }
        {
            std::lock_guard<std::mutex> lock(mouseNamesMutex);
            for (auto& name : mouseNames) {
                name.clear();
            }
        }
        notMouseCount = 0;
        defaultMonitor = 0;
        lastMouseMoveRawInput = 0;
        lastMouseSwitchOccurred = 0;
        currentMouseIsAmbiguous = false;
        currentFocusedMouse = 0;
        lastMouseMoved = 0;
        setWatchdogCount(WatchdogCounter::MouseRawInputEventsWithoutHook, 0);
        lastPenEventOccurred = 0;
        mouseBenchingSince = 0;
        confineMouseToCurrentScreen = false;
        clearMouseDecisions();
        {
            std::lock_guard<std::mutex> lock(lastSavedMouseBenchmarksMutex);
            lastSavedMouseBenchmarks.clear();
        }
        {
            std::lock_guard<std::mutex> lock(mouseResidesOnMonitorMutex);
            mouseResidesOnMonitor.clear();
        }
    }

    // Plays one record at the fake's clock; the raw side's answer.
    bool play(const RawInputRecord& record) { return processRawMouseInput(record); }

    // Registers n mice, each by a move 200 ms after the previous one, then makes mouse 0
    // current with no switch pending and no mixed movement.
    void registerMice(int n) {
        for (int i = 0; i < n; ++i) {
            services.clock += 200;
            play(raw::mouseMove(testMouse(i), 1, 0));
        }
        ASSERT_EQ(mouseCount, n);
        settle();
    }

    // Mouse 0 current, nothing pending, the last raw event long ago.
    void settle() {
        currentMouse = 0;
        previousMouse = 0;
        currentMouseChanged = false;
        mixedMouseMovement = false;
        lastMouseMoveRawInput = 0;
        services.clock += 1000;
        lastMouseMoveRawInputOccurred = services.clock - 1000;
        for (int m = 0; m < mouseCount; ++m) {
            mouseButtonDownBits[m] = 0;
        }
        services.calls.clear();
        clearMouseDecisions();
    }
};
