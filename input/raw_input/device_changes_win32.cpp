// System calls of the device-change rules. Mouse-input and keyboard-input threads.
#include "input/raw_input/device_changes_win32.h"

#include <windows.h>

#include "input/ghost_pointer/ghost_pointer_shape_win32.h"
#include "input/ghost_pointer/ghost_pointers.h"
#include "input/multi_keyboard/keyboard_assignment_display.h"
#include "input/multi_keyboard/keyboard_pairing.h"
#include "input/raw_input/listener_windows_win32.h"
#include "state/globals.h"
#include "support/input_win32.h"
#include "support/no_activate_window_win32.h"
#include "support/time_and_text.h"

namespace {

// Each override forwards to a Windows-side function, casting the opaque WindowHandle to HWND; the
// object holds no state.
class Win32DeviceChangeSystem : public DeviceChangeSystem {
  public:
    int64_t now() override { return getTimeMillis(); }

    void hideWindow(WindowHandle window) override { hideNoActivate(static_cast<HWND>(window)); }

    // The :: prefix reaches the free function of listener_windows_win32.h; unqualified, the name
    // would find this member and call itself.
    void destroyOwnWindow(WindowHandle window) override {
        ::destroyOwnWindow(static_cast<HWND>(window));
    }

    void setWindowUserData(WindowHandle window, intptr_t value) override {
        // A null window is skipped rather than passed to the system.
        if (window != nullptr) {
            SetWindowLongPtrA(static_cast<HWND>(window), GWLP_USERDATA, value);
        }
    }

    void moveGhostCursor(int from, int to) override { moveCapturedCursor(from, to); }

    void putPointerAt(PointI point) override {
        moveMouseAsync(point.x, point.y, false);
        // The task captures the point by value, so it holds its own copy after this call returns.
        futMoveMouse.start([point] { moveMouseAsync(point.x, point.y, false); });
    }

    void hideGhostCursor(int mouse) override { ::hideGhostCursor(mouse); }

    void refreshKeyboardAssignmentsView() override {
        keyboardAssignmentDisplay().refreshAssignmentsView();
    }

    void askForAnotherKeyboard() override { ::askForAnotherKeyboard(); }
};

}  // namespace

DeviceChangeSystem& win32DeviceChangeSystem() {
    // One stateless instance per process, built on first call; C++ makes that construction
    // thread-safe for both input threads.
    static Win32DeviceChangeSystem system;
    return system;
}
