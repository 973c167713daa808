// The keyboard-hook library. Runs in the main program (the two exports) and in every hooked
// application (KeyHookProc, on the thread that takes the keystroke from its queue).
#define CORVANE_HELPER_BUILD
#include "hooklib/key_hook.h"

// Shared by every process that maps the library: the window that answers the hook's questions.
__attribute__((section(".SHARED"), shared)) HWND hookTargetWnd = nullptr;

static HINSTANCE dllInstance = nullptr;
static HHOOK keyHook = nullptr;

static LRESULT CALLBACK KeyHookProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code != HC_ACTION) {
        return CallNextHookEx(keyHook, code, wParam, lParam);
    }
    if (SendMessageA(hookTargetWnd, WM_KEY_HOOK_QUERY, wParam, lParam) != 0) {
        return 1;
    }
    return CallNextHookEx(keyHook, HC_ACTION, wParam, lParam);
}

CORVANE_HELPER_API BOOL InstallKeyHookDLL(HWND target) {
    if (hookTargetWnd != nullptr) {
        return FALSE;
    }
    keyHook = SetWindowsHookExA(WH_KEYBOARD, KeyHookProc, dllInstance, 0);
    if (keyHook == nullptr) {
        return FALSE;
    }
    hookTargetWnd = target;
    return TRUE;
}

CORVANE_HELPER_API BOOL UninstallKeyHookDLL() {
    if (keyHook == nullptr) {
        return TRUE;
    }
    // 1404: the system already removed the hook because its thread ended.
    if (!UnhookWindowsHookEx(keyHook) && GetLastError() != ERROR_INVALID_HOOK_HANDLE) {
        return FALSE;
    }
    hookTargetWnd = nullptr;
    keyHook = nullptr;
    return TRUE;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        dllInstance = instance;
        keyHook = nullptr;
    }
    return TRUE;
}
