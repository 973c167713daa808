// Installing and removing the keyboard-hook library's hook, keeping dllKeyHookInstalled in step.
// The system removes a hook when the thread that installed it ends, so only the keyboard-input
// thread, which lives as long as the program, installs it; other threads ask that thread.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

// Keyboard-input thread: installs the hook unless it is in place. A refusal is logged (again
// only when its reason changes) and tried again on a schedule while multi keyboard is on, and
// at the next reset of hooks and listeners. On any other thread it asks the keyboard-input
// thread instead.
void installDllKeyHook();
// Any thread: removes this program's hook; dllKeyHookInstalled is false once none is left.
void uninstallDllKeyHook();
// Any thread: asks the keyboard-input thread to install the hook (while multi keyboard is on)
// or to remove it; without a keyboard-input window a removal is done at once.
void requestDllKeyHook(bool install);
// Keyboard-input thread: serves that request.
void serveDllKeyHookRequest(bool install);
// Keyboard-input thread: the scheduled retry of a refused hook is due (while multi keyboard is
// on, the attempt is made).
void serveDllKeyHookRetry();

// A refused hook is tried again this long after the first refusal, twice as long after each
// further one, up to the longest wait: a record another program holds open may be let go at any
// time, and a record left by an ended copy of the program is taken over.
constexpr uint32_t KEY_HOOK_RETRY_FIRST_WAIT_MS = 2000;
constexpr uint32_t KEY_HOOK_RETRY_LONGEST_WAIT_MS = 60000;

// The wait before the next attempt after failedAttempts refusals in a row.
uint32_t keyHookRetryWaitMs(int failedAttempts);

// The layout of the library's record and question that this program speaks: the library's
// KEY_TARGET_LAYOUT, which plain code cannot include (the Win32 binding checks that they agree).
constexpr uint32_t PROGRAM_KEY_HOOK_LAYOUT = 0x4B480002u;
// The reason given for a library of another version: the system's code for two revision levels
// that do not match (ERROR_REVISION_MISMATCH).
constexpr uint32_t KEY_HOOK_LIBRARY_OTHER_VERSION = 1306;

// Only a library that speaks this program's layout may take the hook: one of another version
// misreads every question (an older one says no layout at all).
bool keyHookLibraryLayoutAccepted(std::optional<uint32_t> libraryLayout);
// The log line of a refusal: the system's reason, or for KEY_HOOK_LIBRARY_OTHER_VERSION the
// library's layout and the program's.
std::string keyHookRefusalLine(uint32_t error, std::optional<uint32_t> libraryLayout);
// Any thread: the layout the loaded library reports; nothing from one too old to say.
std::optional<uint32_t> loadedKeyHookLibraryLayout();

// The library as one attempt sees it, so the attempt's rules run on any host.
class KeyHookLibrary {
  public:
    virtual ~KeyHookLibrary() = default;
    // The layout of the record and question the library speaks; nothing from an older one.
    virtual std::optional<uint32_t> layout() = 0;
    // True when the library took the hook; otherwise false with the system's reason in error.
    virtual bool install(uint32_t& error) = 0;
    // For KEY_HOOK_LIBRARY_OTHER_VERSION, with the layout the library last reported.
    virtual void logRefusal(uint32_t error) = 0;
    // Makes the keyboard-input thread call installDllKeyHook again after the wait, without
    // waiting for it (a timer of its window); a later call replaces an earlier one.
    virtual void scheduleRetry(uint32_t waitMs) = 0;
};

// The refusals in a row since the hook was last taken.
struct KeyHookRefusal {
    static constexpr int64_t NEVER = std::numeric_limits<int64_t>::min();
    // The reset stamp (lastAttemptedHookAndRawInputInstall) at the last refusal.
    int64_t atReset = NEVER;
    int failures = 0;
    // Before this time only a new reset leads to an attempt.
    int64_t retryAtMs = 0;
    // The reason last logged; -1 for none.
    int64_t loggedError = -1;
};

// One attempt, unless the hook is in place, or was refused since the last reset began and its
// retry is not due; sets dllKeyHookInstalled from the library's answer and schedules the retry
// of a refusal. A library of another version is refused without an attempt and without a retry:
// its file does not change while the program runs, so only the next reset looks again. A reason
// is logged once, again only when it changes. Keyboard-input thread.
void installDllKeyHookWith(KeyHookLibrary& library, KeyHookRefusal& refusal, int64_t nowMs);
