// Starting the listener threads, creating their windows and registering raw input. Main
// thread (start-up, reset) and the two input threads (their own windows).
#include "input/ghost_pointer/ghost_state.h"
#include "input/raw_input/listeners.h"

#include <algorithm>
#include <thread>

#include "hooklib/key_hook.h"
#include "input/ghost_pointer/cursor_capture_worker_win32.h"
#include "input/hooks/hook_procedures_win32.h"
#include "input/hooks/key_hook_binding.h"
#include "input/input_messages.h"
#include "input/multi_keyboard/keyboard_listener_watch_win32.h"
#include "input/raw_input/listener_windows_win32.h"
#include "input/watchdogs/hook_reset_win32.h"
#include "state/corvane.h"
#include "state/device_slots.h"
#include "state/globals.h"
#include "state/log_messages.h"
#include "state/logfile.h"
#include "state/window_names.h"
#include "support/cross_process_messages_win32.h"
#include "support/no_activate_window_win32.h"
#include "support/task_starter.h"

namespace {

constexpr DWORD HIDDEN_TOOL_WINDOW_EX_STYLE =
    WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT | WS_EX_TOPMOST;
constexpr USHORT GENERIC_DESKTOP_PAGE = 0x01;
constexpr USHORT MOUSE_USAGE = 0x02;
constexpr USHORT KEYBOARD_USAGE = 0x06;
constexpr USHORT DIGITIZER_PAGE = 0x0D;
constexpr USHORT TOUCH_SCREEN_USAGE = 0x04;
// Input also while another program is in front, and arrival and removal notifications.
constexpr DWORD LISTEN_FLAGS = RIDEV_INPUTSINK | RIDEV_DEVNOTIFY;

BOOL registerRawInput(USHORT usagePage, USHORT usage, DWORD flags, WindowHandle target) {
    RAWINPUTDEVICE device{};
    device.usUsagePage = usagePage;
    device.usUsage = usage;
    device.dwFlags = flags;
    device.hwndTarget = static_cast<HWND>(target);
    return RegisterRawInputDevices(&device, 1, sizeof(device));
}

void removeRawInput(USHORT usagePage, USHORT usage) {
    registerRawInput(usagePage, usage, RIDEV_REMOVE, nullptr);
}

HWND existingWindow(const std::atomic<WindowHandle>& window) {
    HWND handle = static_cast<HWND>(window.load());
    return IsWindow(handle) ? handle : nullptr;
}

}  // namespace

HWND createHiddenToolWindow(const char* className, const char* title) {
    return createNoActivateWindow(HIDDEN_TOOL_WINDOW_EX_STYLE, className, title,
                                  WS_POPUP | WS_VISIBLE, RECT{-100, -100, -68, -68},
                                  Corvane::Instance()->instanceHandle);
}

void destroyOwnWindow(HWND window) {
    DWORD process = 0;
    const DWORD thread = window != nullptr ? GetWindowThreadProcessId(window, &process) : 0;
    if (thread == 0 || process != GetCurrentProcessId()) {
        return;
    }
    if (thread == GetCurrentThreadId()) {
        DestroyWindow(window);
    } else {
        PostMessageA(window, WM_DESTROY_OWN_WINDOW, 0, 0);
    }
}

void installMouseHook() {
    // Any program can post the request: a hook already held is kept, so the chain never holds
    // two of ours (each would cost every mouse event, and removal would find only the last).
    Corvane* program = Corvane::Instance();
    if (program->mouseHookHandle.load() != nullptr) {
        return;
    }
    // The hook hands slow work to these threads; started now, the hook never pays for it.
    startTaskStarter();
    startCursorCaptureWorker();
    program->mouseHookHandle = SetWindowsHookExA(WH_MOUSE_LL, MyMouseCallback, nullptr, 0);
}

WindowHandle getInputWindow(const std::string& className, const std::string& title,
                            const std::string& kind) {
    if (kind == "mouse") {
        HWND window = existingWindow(rawInputMouseWnd);
        if (window == nullptr) {
            return createHiddenToolWindow(className.c_str(), title.c_str());
        }
        if (Corvane::Instance()->mouseHookHandle == nullptr) {
            PostMessageA(window, WM_INSTALL_MOUSE_HOOK, static_cast<WPARAM>(mouseCount.load()), 0);
        }
        return window;
    }
    if (kind == "keyboard") {
        HWND window = existingWindow(rawInputKeyboardWnd);
        return window != nullptr ? window
                                 : createHiddenToolWindow(className.c_str(), title.c_str());
    }
    return nullptr;
}

void setupMouseInputWindow(const std::string& className, const std::string& title) {
    rawInputMouseWnd = getInputWindow(className, title, "mouse");
    registerMouseRawInputListener();
    registerRawInput(DIGITIZER_PAGE, TOUCH_SCREEN_USAGE, LISTEN_FLAGS, rawInputMouseWnd);
    // Mouse 0 always; the other mice too when a new mouse-input thread replaces one that
    // ended, taking their windows with it.
    const int32_t mice = boundedCount(mouseCount, 1);
    for (int32_t m = 0; m < mice; ++m) {
        HWND normal = static_cast<HWND>(ghostCursorWnds[m].load());
        HWND inverted = static_cast<HWND>(ghostCursorWndsInv[m].load());
        if (!IsWindow(normal) || !IsWindow(inverted)) {
            destroyOwnWindow(inverted);
            destroyOwnWindow(normal);
            PostMessageA(static_cast<HWND>(rawInputMouseWnd.load()), WM_CREATE_GHOST_POINTERS,
                         static_cast<WPARAM>(m), 0);
        }
    }
    PostMessageA(static_cast<HWND>(rawInputMouseWnd.load()), WM_MOUSE_LISTENER_SET_UP, 0, 0);
}

bool registerMouseRawInputListener() {
    return registerRawInput(GENERIC_DESKTOP_PAGE, MOUSE_USAGE, LISTEN_FLAGS, rawInputMouseWnd) !=
           FALSE;
}

void registerKeyboardRawInputListener() {
    registerRawInput(GENERIC_DESKTOP_PAGE, KEYBOARD_USAGE, LISTEN_FLAGS, rawInputKeyboardWnd);
}

void unregisterKeyboardRawInputListener() {
    removeRawInput(GENERIC_DESKTOP_PAGE, KEYBOARD_USAGE);
}

void unregisterMouseRawInputListener() {
    removeRawInput(GENERIC_DESKTOP_PAGE, MOUSE_USAGE);
}

void unregisterAllListeners() {
    removeRawInput(GENERIC_DESKTOP_PAGE, MOUSE_USAGE);
    removeRawInput(GENERIC_DESKTOP_PAGE, KEYBOARD_USAGE);
    removeRawInput(DIGITIZER_PAGE, TOUCH_SCREEN_USAGE);
}

namespace {

// The thread's listener window, hook and ghost-pointer windows go with the thread: destroy them
// now, so nothing is left that a new thread would take for its own.
void clearMouseListener() {
    Corvane* program = Corvane::Instance();
    if (HHOOK hook = program->mouseHookHandle.exchange(nullptr)) {
        UnhookWindowsHookEx(hook);
    }
    for (int m = 0; m < MAX_DEVICES; ++m) {
        for (std::atomic<WindowHandle>* ghost : {&ghostCursorWnds[m], &ghostCursorWndsInv[m]}) {
            HWND window = static_cast<HWND>(ghost->load());
            if (window != nullptr &&
                GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) {
                DestroyWindow(window);
                *ghost = nullptr;
            }
        }
    }
    if (HWND window = existingWindow(rawInputMouseWnd)) {
        DestroyWindow(window);
    }
    rawInputMouseWnd = nullptr;
    program->mouseInputThreadId = 0;
}

void clearKeyboardListener() {
    unregisterKeyboardRawInputListener();
    rawKeyInputListenerTempDisabled = true;
    if (HWND window = existingWindow(rawInputKeyboardWnd)) {
        DestroyWindow(window);
    }
    rawInputKeyboardWnd = nullptr;
    Corvane::Instance()->keyboardInputThreadId = 0;
}

}  // namespace

void createInputWindowThread(const std::string& className, const std::string& title, WNDPROC,
                             const std::string& kind) {
    if (kind == "keyboard") {
        rawInputKeyboardWnd = getInputWindow(className, title, kind);
        // Keyboard raw input serves the watchdog in every setup, not only multi keyboard.
        if (!rawKeyInputListenerTempDisabled) {
            registerKeyboardRawInputListener();
        }
        // Hook procedures in processes of lower integrity may ask their question too.
        admitMessagesFromOtherProcesses(static_cast<HWND>(rawInputKeyboardWnd.load()),
                                        MessageReceiver::KeyboardInputWindow);
        // From now on the rule runs whenever something that decides it changes.
        checkForRawKeyInputDisableDuringGUI();
    } else if (kind == "mouse") {
        setupMouseInputWindow(className, title);
    }
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        // The library's question is only ever sent; a posted one waits for no answer.
        if (message.message == WM_KEY_HOOK_QUERY) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    // The library's hook ends with this thread: it must not read as installed any more.
    if (kind == "keyboard") {
        uninstallDllKeyHook();
    }
    // At shutdown the program ends the loop. Any other WM_QUIT came from outside (any program of
    // the user can post one): the main thread starts the thread again.
    if (exitOnNextEvent) {
        writeToLogfile(LOG_LEVEL_INFO,
                       kind == "mouse" ? LOG_MOUSE_LISTENER_CLOSED : LOG_KEYBOARD_LISTENER_CLOSED);
        return;
    }
    if (kind == "mouse") {
        clearMouseListener();
        sendListenerThreadEndedMsg(true);
    } else if (kind == "keyboard") {
        clearKeyboardListener();
        sendListenerThreadEndedMsg(false);
    }
}

void startMouseInputThread() {
    std::thread(createInputWindowThread, std::string(MOUSE_LISTENER_CLASS),
                std::string(MOUSE_LISTENER_TITLE), RawInputMouseWindowProc, std::string("mouse"))
        .detach();
}

void startKeyboardInputThread() {
    std::thread(createInputWindowThread, std::string(KEYBOARD_LISTENER_CLASS),
                std::string(KEYBOARD_LISTENER_TITLE), RawInputKeyboardWindowProc,
                std::string("keyboard"))
        .detach();
}

void rawInputListenerSetup() {
    startMouseInputThread();
    startKeyboardInputThread();
}
