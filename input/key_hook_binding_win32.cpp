// The main program's side of the keyboard-hook library. Any thread.
#include "input/key_hook_binding.h"

#include "engine/globals.h"
#include "hooklib/key_hook.h"

void installDllKeyHook() {
    // The library answers FALSE when a hook is already installed; either way one is in place.
    InstallKeyHookDLL(static_cast<HWND>(rawInputKeyboardWnd.load()));
    dllKeyHookInstalled = true;
}

void uninstallDllKeyHook() {
    UninstallKeyHookDLL();
    dllKeyHookInstalled = false;
}
