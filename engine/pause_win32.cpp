// Pausing and resuming over the real system. Caller's thread; hook removal on the main thread.
#include "engine/pause_win32.h"

#include <windows.h>

#include "engine/corvane.h"
#include "engine/pause.h"
#include "engine/thread_messages.h"
#include "input/ghost_pointers.h"
#include "ui/notification_win32.h"

namespace {

constexpr USHORT GENERIC_DESKTOP_PAGE = 0x01;
constexpr USHORT DIGITIZER_PAGE = 0x0D;
constexpr USHORT MOUSE_USAGE = 0x02;
constexpr USHORT KEYBOARD_USAGE = 0x06;
constexpr USHORT TOUCH_SCREEN_USAGE = 0x04;

void removeRawInput(USHORT page, USHORT usage) {
    RAWINPUTDEVICE device{};
    device.usUsagePage = page;
    device.usUsage = usage;
    device.dwFlags = RIDEV_REMOVE;
    device.hwndTarget = nullptr;
    RegisterRawInputDevices(&device, 1, sizeof(device));
}

class Win32Pause : public PauseSystem {
  public:
    bool onMainThread() override {
        return GetCurrentThreadId() == Corvane::Instance()->mainThreadId;
    }
    bool postSpecialRequest(int32_t command) override {
        const DWORD mainThread = Corvane::Instance()->mainThreadId;
        return mainThread != 0 &&
               PostThreadMessageA(
                   mainThread, WM_MAIN_THREAD_REQUEST,
                   static_cast<WPARAM>(static_cast<LONG_PTR>(SPECIAL_MESSAGE_WPARAM)),
                   static_cast<LPARAM>(command)) != 0;
    }
    void removeHooksForPause() override { ::removeHooksForPause(); }
    void removeRawInputRegistrations() override {
        removeRawInput(GENERIC_DESKTOP_PAGE, MOUSE_USAGE);
        removeRawInput(GENERIC_DESKTOP_PAGE, KEYBOARD_USAGE);
        removeRawInput(DIGITIZER_PAGE, TOUCH_SCREEN_USAGE);
    }
    void hideGhostCursor(int32_t mouse) override { ::hideGhostCursor(mouse); }
    void showGhostCursor(int32_t mouse) override { ::showGhostCursor(mouse); }
    void updateConfigSwitch(WindowHandle configWindow) override {
        PostMessageA(static_cast<HWND>(configWindow), WM_GUI_COMMAND, GUI_COMMAND_UPDATE_SWITCH, 0);
    }
    // Only the thread that made a window can destroy it; any other asks that thread.
    void closeNotification(WindowHandle notification) override {
        HWND window = static_cast<HWND>(notification);
        if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) {
            DestroyWindow(window);
        } else {
            PostMessageA(window, WM_DESTROY_OWN_WINDOW, 0, 0);
        }
    }
    void showNotification(const std::string& text) override { ::showNotification(text); }
};

}  // namespace

void setProgramPaused(bool paused) {
    Win32Pause system;
    setProgramPausedWith(system, paused);
}

void removeHooksForPause() {
    Corvane* program = Corvane::Instance();
    UnhookWindowsHookEx(program->mouseHookHandle);
    UnhookWinEvent(program->foregroundEventHook);
    UnhookWinEvent(program->createDestroyEventHook);
    UnhookWinEvent(program->moveSizeEndEventHook);
    UnhookWinEvent(program->minimiseEndEventHook);
}
