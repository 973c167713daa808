// One attempt to install the keyboard-hook library's hook; see key_hook_binding.h.
// Keyboard-input thread.
#include "input/key_hook_binding.h"

#include "engine/globals.h"

void installDllKeyHookWith(KeyHookLibrary& library, KeyHookRefusal& refusal) {
    if (dllKeyHookInstalled) {
        return;
    }
    // A name taken by another program, or a failed hook, stays so for a while: asking again at
    // every key would only fill the log.
    const int64_t reset = lastAttemptedHookAndRawInputInstall;
    if (refusal.atReset == reset) {
        return;
    }
    uint32_t error = 0;
    if (library.install(error)) {
        dllKeyHookInstalled = true;
        refusal.atReset = KeyHookRefusal::NEVER;
        return;
    }
    refusal.atReset = reset;
    library.logRefusal(error);
}
