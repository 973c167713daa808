// The main program's side of the keyboard-hook library: the attempts on the keyboard-input
// thread, and the requests other threads send it. Any thread, as each function says.
#include "input/hooks/key_hook_binding.h"

#include <windows.h>

#include <string>

#include "hooklib/key_hook.h"
#include "input/input_messages.h"
#include "state/globals.h"
#include "state/log_messages.h"
#include "state/logfile.h"
#include "support/time_and_text.h"

// Compile-time check that this constant matches the library header, which the plain code cannot
// include.
static_assert(PROGRAM_KEY_HOOK_LAYOUT == KEY_TARGET_LAYOUT,
              "the program speaks the layout of the library it is built with");

namespace {

// Only the keyboard-input thread makes attempts.
KeyHookRefusal refusal;

HWND keyboardWindow() {
    return static_cast<HWND>(rawInputKeyboardWnd.load());
}

// False when no keyboard-input window exists yet, so installDllKeyHook then posts a request that
// no window can receive.
bool onKeyboardInputThread() {
    HWND window = keyboardWindow();
    return window != nullptr && GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId();
}

void logError(const char* prefix, uint32_t error, const char* suffix) {
    writeToLogfile(LOG_LEVEL_WARNING, prefix + std::to_string(error) + suffix);
}

class SystemKeyHookLibrary : public KeyHookLibrary {
  public:
    // The layout is kept so that logRefusal can name it; installDllKeyHookWith always asks for
    // layout before it logs a version refusal.
    std::optional<uint32_t> layout() override {
        reported_ = loadedKeyHookLibraryLayout();
        return reported_;
    }
    bool install(uint32_t& error) override {
        if (InstallKeyHookDLL(keyboardWindow())) {
            return true;
        }
        // Read at once, before any other call can overwrite the thread's last error.
        error = GetLastError();
        return false;
    }
    void logRefusal(uint32_t error) override {
        writeToLogfile(LOG_LEVEL_WARNING, keyHookRefusalLine(error, reported_));
    }
    void scheduleRetry(uint32_t waitMs) override {
        // A null callback delivers WM_TIMER to the window; reusing the same timer id replaces a
        // pending timer.
        SetTimer(keyboardWindow(), KEY_HOOK_RETRY_TIMER_ID, waitMs, nullptr);
    }

  private:
    std::optional<uint32_t> reported_;
};

}  // namespace

std::optional<uint32_t> loadedKeyHookLibraryLayout() {
    // The library the program was started with, wherever the loader found it.
    HMODULE library = nullptr;
    // FROM_ADDRESS finds the module that holds InstallKeyHookDLL; UNCHANGED_REFCOUNT means the
    // handle needs no FreeLibrary.
    if (!GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            reinterpret_cast<LPCWSTR>(&InstallKeyHookDLL), &library)) {
        return std::nullopt;
    }
    using LayoutFunction = DWORD (*)();
    const auto reportLayout = reinterpret_cast<LayoutFunction>(
        reinterpret_cast<void*>(GetProcAddress(library, "KeyHookLayout")));
    // A library without the KeyHookLayout export counts as too old to report a layout.
    if (reportLayout == nullptr) {
        return std::nullopt;
    }
    return reportLayout();
}

void installDllKeyHook() {
    if (!onKeyboardInputThread()) {
        requestDllKeyHook(true);
        return;
    }
    // The adapter is rebuilt for each attempt, but the file-level refusal keeps the backoff and
    // the logged reason between attempts.
    SystemKeyHookLibrary library;
    installDllKeyHookWith(library, refusal, getTimeMillis());
}

void uninstallDllKeyHook() {
    // The flag is cleared only on success; after a failure it keeps its value and only a warning
    // is logged.
    if (UninstallKeyHookDLL()) {
        dllKeyHookInstalled = false;
        return;
    }
    logError(LOG_KEY_LIBRARY_NOT_REMOVED_PREFIX, GetLastError(),
             LOG_KEY_LIBRARY_NOT_REMOVED_SUFFIX);
}

void requestDllKeyHook(bool install) {
    HWND window = keyboardWindow();
    const bool asked =
        window != nullptr && PostMessageA(window, WM_KEY_HOOK_LIBRARY, install ? 1 : 0, 0);
    // A failed install request is dropped, while a removal falls back to the calling thread.
    if (!asked && !install) {
        uninstallDllKeyHook();
    }
}

void serveDllKeyHookRetry() {
    // Timers from SetTimer repeat, so the timer is killed first; a further refusal sets a new one.
    KillTimer(keyboardWindow(), KEY_HOOK_RETRY_TIMER_ID);
    serveDllKeyHookRequest(true);
}

// A removal always proceeds, but an install is served only while multi keyboard is on.
void serveDllKeyHookRequest(bool install) {
    if (!install) {
        uninstallDllKeyHook();
    } else if (multiKeyboardEnabled) {
        installDllKeyHook();
    }
}
