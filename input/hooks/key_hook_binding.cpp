// One attempt to install the keyboard-hook library's hook; see key_hook_binding.h.
// Keyboard-input thread.
#include "input/hooks/key_hook_binding.h"

#include <cinttypes>
#include <cstdio>

#include "state/globals.h"
#include "state/log_messages.h"
#include "support/time_and_text.h"

namespace {

// Formats as "0x" plus eight uppercase hex digits, for example 0x4B480002; those ten characters
// and the terminator fit in the 16-byte buffer.
std::string layoutText(uint32_t layout) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08" PRIX32, layout);
    return text;
}

void logRefusalOnce(KeyHookLibrary& library, KeyHookRefusal& refusal, uint32_t error) {
    // loggedError starts at -1, which no uint32_t error widened to int64_t can equal, so the first
    // refusal is always logged; a repeat of the same reason is not.
    if (static_cast<int64_t>(error) != refusal.loggedError) {
        library.logRefusal(error);
        refusal.loggedError = error;
    }
}

}  // namespace

uint32_t keyHookRetryWaitMs(int failedAttempts) {
    return doublingWaitMs(KEY_HOOK_RETRY_FIRST_WAIT_MS, KEY_HOOK_RETRY_LONGEST_WAIT_MS,
                          failedAttempts);
}

// A nullopt compares unequal to the program's layout, so a library that reports no layout is
// refused as well.
bool keyHookLibraryLayoutAccepted(std::optional<uint32_t> libraryLayout) {
    return libraryLayout == PROGRAM_KEY_HOOK_LAYOUT;
}

std::string keyHookRefusalLine(uint32_t error, std::optional<uint32_t> libraryLayout) {
    if (error != KEY_HOOK_LIBRARY_OTHER_VERSION) {
        return LOG_KEY_LIBRARY_REFUSED_PREFIX + std::to_string(error) +
               LOG_KEY_LIBRARY_REFUSED_SUFFIX;
    }
    return LOG_KEY_LIBRARY_OTHER_VERSION_PREFIX +
           (libraryLayout ? layoutText(*libraryLayout) : LOG_KEY_LIBRARY_LAYOUT_NOT_REPORTED) +
           LOG_KEY_LIBRARY_OTHER_VERSION_MIDDLE + layoutText(PROGRAM_KEY_HOOK_LAYOUT) +
           LOG_KEY_LIBRARY_OTHER_VERSION_SUFFIX;
}

void installDllKeyHookWith(KeyHookLibrary& library, KeyHookRefusal& refusal, int64_t nowMs) {
    if (dllKeyHookInstalled) {
        return;
    }
    // A name taken by another program, or a failed hook, stays so for a while: asking again at
    // every key would only fill the log.
    const int64_t reset = lastAttemptedHookAndRawInputInstall;
    // A new reset stamp skips the wait, so any reset leads to a fresh attempt even while a retry
    // is pending.
    if (refusal.atReset == reset && nowMs < refusal.retryAtMs) {
        return;
    }
    refusal.atReset = reset;
    if (!keyHookLibraryLayoutAccepted(library.layout())) {
        // The maximum time is never reached, so only a new reset brings another attempt.
        refusal.retryAtMs = std::numeric_limits<int64_t>::max();
        logRefusalOnce(library, refusal, KEY_HOOK_LIBRARY_OTHER_VERSION);
        return;
    }
    uint32_t error = 0;
    if (library.install(error)) {
        dllKeyHookInstalled = true;
        // Clearing the record restarts the failure count and the logged reason, so the next
        // refusal is logged and waits the first interval again.
        refusal = KeyHookRefusal{};
        return;
    }
    ++refusal.failures;
    // By the header's rule, failures 1, 2 and 3 wait 2000, 4000 and 8000 ms; a sixth would be
    // 64000 and is held to 60000.
    const uint32_t wait = keyHookRetryWaitMs(refusal.failures);
    refusal.retryAtMs = nowMs + wait;
    logRefusalOnce(library, refusal, error);
    library.scheduleRetry(wait);
}
