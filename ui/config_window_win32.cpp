// The configuration window. Configuration thread.
#include "ui/config_window_win32.h"

#include <future>

#include "engine/globals.h"
#include "engine/window_names.h"

// Not built yet: an empty CONFIG_WINDOW_CLASS window on its own thread, so requests to show it can
// be seen.
LRESULT CALLBACK GUIWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        guiWnd = nullptr;
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void showGUI() {
    HWND window = CreateWindowExA(0, CONFIG_WINDOW_CLASS, "Corvane", WS_OVERLAPPEDWINDOW,
                                  CW_USEDEFAULT, CW_USEDEFAULT, 640, 480, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    if (window == nullptr) {
        return;
    }
    guiWnd = window;
    ShowWindow(window, SW_SHOW);
    MSG message;
    while (!exitOnNextEvent && GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void openOrShowGUI() {
    HWND gui = static_cast<HWND>(guiWnd.load());
    if (gui != nullptr) {
        ShowWindow(gui, SW_RESTORE);
        return;
    }
    futConfigurator = std::async(std::launch::async, showGUI);
}
