// The keyboard-hook library. Runs in the main program (the two exports) and in every hooked
// application (KeyHookProc, on the thread that takes the keystroke from its queue).
#define CORVANE_HELPER_BUILD
#include "hooklib/key_hook.h"

#include <cwchar>

// Shared by every process that maps the library, on the whole machine: the window that answers
// the hook's questions, and the process and session that installed the hook. The window is
// written last and cleared first, so a reader that sees it also sees its owner.
__attribute__((section(".SHARED"), shared)) HWND hookTargetWnd = nullptr;
__attribute__((section(".SHARED"), shared)) DWORD hookTargetProcess = 0;
__attribute__((section(".SHARED"), shared)) DWORD hookTargetSession = 0;

static HINSTANCE dllInstance = nullptr;
static HHOOK keyHook = nullptr;

namespace {

// A hung or slow answering thread holds the typing application no longer than this; the key
// then passes.
constexpr UINT QUESTION_TIME_LIMIT_MS = 200;

DWORD ownSession() {
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    return session;
}

DWORD windowProcess(HWND window) {
    DWORD process = 0;
    if (window == nullptr || !IsWindow(window) || GetWindowThreadProcessId(window, &process) == 0) {
        return 0;
    }
    return process;
}

// The shared target belongs to a live installer of this session: its window still exists and
// still belongs to the process that installed the hook. A target left by a crashed or killed
// instance, or by another session, counts as absent.
bool targetIsLive(HWND target) {
    return target != nullptr && hookTargetSession == ownSession() &&
           windowProcess(target) == hookTargetProcess && hookTargetProcess != 0;
}

// The length of a path's folder part, up to and including its last backslash; 0 without one.
size_t folderLength(const wchar_t* path) {
    const wchar_t* slash = std::wcsrchr(path, L'\\');
    return slash == nullptr ? 0 : static_cast<size_t>(slash - path) + 1;
}

// The program beside this library: the only process whose window may receive the keys. It is
// known by its folder, not its name: a portable copy runs as "...portable.exe".
bool isProgramBesideLibrary(DWORD process) {
    wchar_t library[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(dllInstance, library, MAX_PATH);
    const size_t folder = folderLength(library);
    if (length == 0 || length >= MAX_PATH || folder == 0) {
        return false;
    }
    HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
    if (handle == nullptr) {
        return false;
    }
    wchar_t image[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    const BOOL read = QueryFullProcessImageNameW(handle, 0, image, &size);
    CloseHandle(handle);
    // The image's own folder, not a folder below it.
    return read && folderLength(image) == folder &&
           CompareStringOrdinal(image, static_cast<int>(folder), library, static_cast<int>(folder),
                                TRUE) == CSTR_EQUAL;
}

// Whether the hook may ask this window. The program check is remembered per window and process
// in each hooked process, so a keystroke costs no process query.
bool mayAsk(HWND target) {
    static SRWLOCK checkLock = SRWLOCK_INIT;
    static HWND checkedWindow = nullptr;
    static DWORD checkedProcess = 0;
    static bool checkedResult = false;
    if (!targetIsLive(target)) {
        return false;
    }
    const DWORD process = hookTargetProcess;
    AcquireSRWLockExclusive(&checkLock);
    if (target != checkedWindow || process != checkedProcess) {
        checkedResult = isProgramBesideLibrary(process);
        checkedWindow = target;
        checkedProcess = process;
    }
    const bool result = checkedResult;
    ReleaseSRWLockExclusive(&checkLock);
    return result;
}

}  // namespace

static LRESULT CALLBACK KeyHookProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code != HC_ACTION) {
        return CallNextHookEx(keyHook, code, wParam, lParam);
    }
    HWND target = hookTargetWnd;
    DWORD_PTR answer = 0;
    if (mayAsk(target) &&
        SendMessageTimeoutA(target, WM_KEY_HOOK_QUERY, wParam, lParam,
                            SMTO_NORMAL | SMTO_ABORTIFHUNG, QUESTION_TIME_LIMIT_MS, &answer) != 0 &&
        answer != 0) {
        return 1;
    }
    return CallNextHookEx(keyHook, HC_ACTION, wParam, lParam);
}

CORVANE_HELPER_API BOOL InstallKeyHookDLL(HWND target) {
    // Only the installing process may name the window that hears everyone's keys.
    if (windowProcess(target) != GetCurrentProcessId()) {
        return FALSE;
    }
    if (targetIsLive(hookTargetWnd)) {
        return FALSE;
    }
    // A stale target may be this process's own: its hook goes before a new one comes.
    if (keyHook != nullptr) {
        UnhookWindowsHookEx(keyHook);
    }
    keyHook = SetWindowsHookExA(WH_KEYBOARD, KeyHookProc, dllInstance, 0);
    if (keyHook == nullptr) {
        return FALSE;
    }
    hookTargetWnd = nullptr;
    hookTargetProcess = GetCurrentProcessId();
    hookTargetSession = ownSession();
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
    // A newer instance that took over the shared target keeps it.
    if (hookTargetProcess == GetCurrentProcessId()) {
        hookTargetWnd = nullptr;
    }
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
