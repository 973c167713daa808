// One attempt to install the keyboard-hook library's hook; see key_hook_binding.h.
// Keyboard-input thread.
#include "input/hooks/key_hook_binding.h"

#include "state/globals.h"
#include "support/time_and_text.h"

uint32_t keyHookRetryWaitMs(int failedAttempts) {
    return doublingWaitMs(KEY_HOOK_RETRY_FIRST_WAIT_MS, KEY_HOOK_RETRY_LONGEST_WAIT_MS,
                          failedAttempts);
}

void installDllKeyHookWith(KeyHookLibrary& library, KeyHookRefusal& refusal, int64_t nowMs) {
    if (dllKeyHookInstalled) {
        return;
    }
    // A name taken by another program, or a failed hook, stays so for a while: asking again at
    // every key would only fill the log.
    const int64_t reset = lastAttemptedHookAndRawInputInstall;
    if (refusal.atReset == reset && nowMs < refusal.retryAtMs) {
        return;
    }
    uint32_t error = 0;
    if (library.install(error)) {
        dllKeyHookInstalled = true;
        refusal = KeyHookRefusal{};
        return;
    }
    ++refusal.failures;
    refusal.atReset = reset;
    const uint32_t wait = keyHookRetryWaitMs(refusal.failures);
    refusal.retryAtMs = nowMs + wait;
    if (static_cast<int64_t>(error) != refusal.loggedError) {
        library.logRefusal(error);
        refusal.loggedError = error;
    }
    library.scheduleRetry(wait);
}
