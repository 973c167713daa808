// The mouse-input thread's services, carried out with the system and the other parts of the
// program. Called from the hook and the raw-input handler on the mouse-input thread.
#include "input/mouse_input_services_win32.h"

#include <windows.h>

#include <mutex>
#include <thread>

#include "input/focus_return/focus_return.h"
#include "input/ghost_pointer/ghost_pointers.h"
#include "input/multi_mouse/multi_mouse_system_win32.h"
#include "input/multi_mouse/multi_mouse_win32.h"
#include "input/pointer_requests.h"
#include "input/raw_input/raw_input_win32.h"
#include "input/touch/touch_delay_win32.h"
#include "input/watchdogs/watchdogs.h"
#include "monitors/digitizer_learning_win32.h"
#include "monitors/hid_monitor_associations.h"
#include "monitors/screens.h"
#include "monitors/window_placement_win32.h"
#include "state/globals.h"
#include "state/log_messages.h"
#include "state/main_thread_requests_win32.h"
#include "state/thread_messages.h"
#include "support/device_names.h"
#include "support/input_win32.h"
#include "support/task_starter.h"
#include "support/time_and_text.h"

namespace {

// Each override hands its work to a program function or a system call. The pointer moves run
// through futMoveMouse, and the delayed clicks, benchmark checks and digitizer learning run
// through startSoon, so the mouse-input thread does not wait on them.
class SystemMouseInputServices : public MouseInputServices {
  public:
    int64_t nowMs() override { return getTimeMillis(); }
    int64_t nowSeconds() override { return getTimeSeconds(); }
    int32_t screenFromPoint(PointI point) override { return getScreenFromCoords(point.x, point.y); }
    // Copies while holding screensMutex, so the list cannot change halfway through the copy. The
    // count is clamped to [0, maxCount]: with screenCount 5 and maxCount 4, four records are
    // copied, and a negative count copies none.
    int32_t copyScreens(ScreenInfo* out, int32_t maxCount) override {
        std::lock_guard<std::mutex> lock(screensMutex);
        int32_t count = screenCount.load();
        count = count < 0 ? 0 : (count > maxCount ? maxCount : count);
        for (int32_t s = 0; s < count; ++s) {
            out[s] = screens[s];
        }
        return count;
    }
    bool isMouseBounded() override { return ::isMouseBounded(); }

    void moveMouse(PointI point) override { ::moveMouse(point.x, point.y); }
    void setCursorPosNow(PointI point) override {
        SetCursorPos(point.x, point.y);
        SetCursorPos(point.x, point.y);
    }
    // Restore and move share the same futMoveMouse starter and differ only in the flag they pass
    // to moveMouseAsync.
    void startPointerRestore(PointI point) override {
        futMoveMouse.start([point] { moveMouseAsync(point.x, point.y, true); });
    }
    void startPointerMove(PointI point) override {
        futMoveMouse.start([point] { moveMouseAsync(point.x, point.y, false); });
    }
    void sleepMs(int32_t ms) override { Sleep(static_cast<DWORD>(ms)); }

    void showGhostCursor(int32_t mouse) override { ::showGhostCursor(mouse); }
    void hideGhostCursor(int32_t mouse) override { ::hideGhostCursor(mouse); }
    void startCursorCapture(int32_t mouse) override { requestCursorCapture(mouse); }
    void createGhostPointers(int32_t mouse) override { ::createGhostPointersFor(mouse); }
    void moveGhostWindows(int32_t mouse, BoxI rect) override { ::moveGhostWindows(mouse, rect); }

    void startFocusReturn(WindowHandle window) override { changeForegroundWindowAsync(window); }
    void startInstantFocusReturn(WindowHandle window) override {
        changeForegroundWindowSoon(window);
    }
    void checkForegroundWindowAsync() override { ::checkForegroundWindowAsync(false); }
    void focusOnMouseChange() override { ::focusOnMouseChange(); }

    // determineMouseRawInputResult reads the hook's own record through an LPARAM, so the plain
    // event is rebuilt into one. That record is a local, so the pointer is valid only during this
    // call.
    bool lookupMouseDecision(uintptr_t message, const MouseHookEvent& event) override {
        MSLLHOOKSTRUCT record{};
        record.pt = {event.point.x, event.point.y};
        record.mouseData = event.mouseData;
        record.flags = event.flags;
        record.time = event.time;
        record.dwExtraInfo = static_cast<ULONG_PTR>(event.extraInfo);
        return determineMouseRawInputResult(message, reinterpret_cast<LPARAM>(&record));
    }
    void mouseRawInputPresumedLost() override { watchdogDetectorStep(LOG_MOUSE_RAW_INPUT_FAILURE); }
    void mouseHookPresumedDead() override { watchdogDetectorStep(LOG_MOUSE_HOOK_FAILURE); }
    void setWindowPlacements(int32_t screen) override { ::setWindowPlacements(screen); }
    // The task only starts a detached thread, so the wait inside waitThenClick blocks neither the
    // caller nor the task.
    void startDelayedClick(PointI point, int32_t delayMs) override {
        startSoon([point, delayMs] {
            std::thread(waitThenClick, point.x, point.y, std::string("down"), delayMs).detach();
        });
    }
    void startBenchmarkSaveCheck() override { startSoon(checkForBenchmarkSaveNeeded); }

    // When the record already read its device details, those are used. Otherwise the system is
    // asked now, and GetMessageExtraInfo answers for the message this thread is handling.
    std::string rawDeviceName(const RawInputRecord& record) override {
        return record.deviceDetailsRead ? record.deviceName : readRawInputDeviceName(record.device);
    }
    bool rawDeviceInfoReadable(const RawInputRecord& record) override {
        return record.deviceDetailsRead ? record.deviceInfoReadable
                                        : ::rawDeviceInfoReadable(record.device);
    }
    uintptr_t rawMessageExtraInfo(const RawInputRecord& record) override {
        return record.deviceDetailsRead ? record.messageExtraInfo
                                        : static_cast<uintptr_t>(GetMessageExtraInfo());
    }
    // SM_CXSCREEN and SM_CYSCREEN give the size of the primary monitor only.
    PointI primaryScreenSize() override {
        return PointI{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    void replayMouseInput(PointI at, uint32_t buttonFlag, int16_t mouseData) override {
        ::replayMouseInput(at, buttonFlag, mouseData);
    }

    void searchForHidToMonitorAssociations() override { ::searchForHidToMonitorAssociations(); }
    // Uses the same pattern as the delayed click: a task that starts a detached thread for each
    // device.
    void startHidMonitorLearning(DeviceHandle device) override {
        startSoon([device] { std::thread(checkAssignHidToMonitor, device).detach(); });
    }
};

}  // namespace

// A function-local static, built on the first call with thread-safe initialisation; every caller
// gets this one instance.
MouseInputServices& systemMouseInputServices() {
    static SystemMouseInputServices services;
    return services;
}
