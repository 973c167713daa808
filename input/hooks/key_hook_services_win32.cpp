// The low-level keyboard hook's services, carried out with the system and the other parts of
// the program. Main thread.
#include "input/hooks/key_hook_services_win32.h"
#include "input/watchdogs/watchdogs.h"

#include <windows.h>

#include <thread>

#include "input/focus_return/focus_return.h"
#include "input/ghost_pointer/ghost_pointers.h"
#include "input/macros/macro_rules.h"
#include "input/multi_keyboard/keyboard_pairing.h"
#include "input/pointer_requests.h"
#include "monitors/monitor_rects.h"
#include "monitors/screens.h"
#include "state/corvane.h"
#include "state/log_messages.h"
#include "state/logfile.h"
#include "state/shell_requests.h"
#include "state/thread_messages.h"
#include "support/task_starter.h"
#include "support/time_and_text.h"

namespace {

class SystemKeyHookServices : public KeyHookServices {
  public:
    int64_t nowMs() override { return getTimeMillis(); }
    int64_t nowSeconds() override { return getTimeSeconds(); }
    int32_t characterOfKey(uint32_t virtualKey) override {
        return macroCharacterOfKey(virtualKey, [](uint32_t key) {
            // The user types with the layout of the window in front. This thread's own layout
            // is, under the launcher service, the machine's default, not the user's; it serves
            // only when no window is in front.
            HWND front = GetForegroundWindow();
            const DWORD typingThread =
                front != nullptr ? GetWindowThreadProcessId(front, nullptr) : 0;
            const UINT mapped =
                MapVirtualKeyExA(key, MAPVK_VK_TO_CHAR, GetKeyboardLayout(typingThread));
            return static_cast<int32_t>(static_cast<int8_t>(static_cast<uint8_t>(mapped & 0xFF)));
        });
    }
    bool shiftDown() override { return GetAsyncKeyState(VK_SHIFT) < 0; }
    bool controlDown() override { return GetAsyncKeyState(VK_CONTROL) < 0; }
    bool lockKeyOn(uint32_t virtualKey) override {
        return (GetKeyState(static_cast<int>(virtualKey)) & 1) != 0;
    }

    std::vector<std::string> screenDeviceIds() override {
        std::vector<std::string> ids;
        for (const MonitorRects::MonitorInfo& info : *monitorRects.monitorInfos()) {
            ids.push_back(info.deviceId);
        }
        return ids;
    }
    void checkMonitors() override { ::checkMonitors(); }
    bool isMouseBounded() override { return ::isMouseBounded(); }
    void setCursorPosNow(PointI point) override {
        SetCursorPos(point.x, point.y);
        SetCursorPos(point.x, point.y);
    }
    void moveMouse(PointI point) override { ::moveMouse(point.x, point.y); }
    void hideGhostCursor(int32_t mouse) override { ::hideGhostCursor(mouse); }
    void startCursorCapture(int32_t mouse) override { requestCursorCapture(mouse); }

    bool returnFocusWithKey(WindowHandle window, const KeyInput& key) override {
        return ::returnFocusWithKey(window, key);
    }
    bool holdKeyForFocusReturn(const KeyInput& key) override {
        return ::holdKeyForFocusReturn(key);
    }
    void checkForegroundWindowAsync() override { ::checkForegroundWindowAsync(true); }
    void setProgramPaused(bool paused) override { shellRequests().setPaused(paused); }
    // Starting a thread takes milliseconds under load; the starter thread pays for it.
    void startKeyUpCheck() override {
        startSoon([] { std::thread(checkIsAnyKeyDown, true).detach(); });
    }
    void requestHookReset(const char* warning) override { watchdogDetectorStep(warning); }
};

}  // namespace

KeyHookServices& systemKeyHookServices() {
    static SystemKeyHookServices services;
    return services;
}
