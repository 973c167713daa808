// The program's window classes and its hidden tray window. Main thread, at start-up; the
// classes stay registered for the process's life.
#include "ui/window_classes_win32.h"

#include "input/ghost_pointer/ghost_pointers_win32.h"
#include "input/raw_input/listener_windows_win32.h"
#include "state/window_names.h"
#include "ui/about_window_win32.h"
#include "ui/config_window_win32.h"
#include "ui/keyboard_assignment_windows_win32.h"
#include "ui/notification_win32.h"
#include "ui/tray_win32.h"
#include "ui/web_address_box_win32.h"

#include <cstdint>

namespace {

struct WindowClassEntry {
    const char* name;
    WNDPROC procedure;
    bool arrowCursor;
    int background;  // system colour index + 1; 0: none
    bool withIcon;
};

// In the order they are registered; the tray window's class comes first.
const WindowClassEntry TRAY_ENTRY = {TRAY_WINDOW_CLASS, TrayIconWndProc, false, 0, false};
const WindowClassEntry OTHER_ENTRIES[] = {
    {GHOST_POINTER_CLASS, GhostPointerWindowProc, true, COLOR_WINDOW + 1, false},
    {NOTIFICATION_CLASS, NotificationWindowProc, true, COLOR_WINDOW + 1, false},
    {ASSIGNMENT_OVERLAY_CLASS, AssignmentOverlayWindowProc, true, COLOR_WINDOW + 1, false},
    {VIEW_KEYBOARD_ASSIGNMENTS_CLASS, ViewKeyboardAssignmentsWndProc, true, COLOR_MENU + 1, true},
    {MOUSE_LISTENER_CLASS, RawInputMouseWindowProc, true, COLOR_WINDOW + 1, false},
    {KEYBOARD_LISTENER_CLASS, RawInputKeyboardWindowProc, true, COLOR_WINDOW + 1, false},
    {CONFIG_WINDOW_CLASS, GUIWndProc, true, COLOR_MENU + 1, true},
    {ABOUT_WINDOW_CLASS, AboutWndProc, true, COLOR_MENU + 1, true},
    {WEB_ADDRESS_BOX_CLASS, WebAddressBoxWndProc, true, COLOR_MENU + 1, true},
};

void registerClass(const WindowClassEntry& entry, HINSTANCE instance, HICON classIcon) {
    WNDCLASSA windowClass{};
    windowClass.style = 0;
    windowClass.lpfnWndProc = entry.procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = entry.arrowCursor ? LoadCursorA(nullptr, IDC_ARROW) : nullptr;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(entry.background));
    windowClass.hIcon = entry.withIcon ? classIcon : nullptr;
    windowClass.lpszClassName = entry.name;
    RegisterClassA(&windowClass);
}

}  // namespace

HWND registerClassesAndCreateTrayWindow(HINSTANCE instance, HICON classIcon) {
    registerClass(TRAY_ENTRY, instance, classIcon);
    // Never shown: it owns the tray icon and receives the system's broadcasts.
    HWND tray = CreateWindowExA(0, TRAY_ENTRY.name, "Corvane", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                CW_USEDEFAULT, 640, 480, nullptr, nullptr, instance, nullptr);
    for (const WindowClassEntry& entry : OTHER_ENTRIES) {
        registerClass(entry, instance, classIcon);
    }
    return tray;
}
