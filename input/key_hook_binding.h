// Installing and removing the keyboard-hook library's hook, keeping dllKeyHookInstalled in step.
// The system removes a hook when the thread that installed it ends, so only the keyboard-input
// thread, which lives as long as the program, installs it; other threads ask that thread.
#pragma once

#include <cstdint>
#include <limits>

// Keyboard-input thread: installs the hook unless it is in place. A refusal is logged, and no
// new attempt is made before the next reset of hooks and listeners. On any other thread it asks
// the keyboard-input thread instead.
void installDllKeyHook();
// Any thread: removes this program's hook; dllKeyHookInstalled is false once none is left.
void uninstallDllKeyHook();
// Any thread: asks the keyboard-input thread to install the hook (while multi keyboard is on)
// or to remove it; without a keyboard-input window a removal is done at once.
void requestDllKeyHook(bool install);
// Keyboard-input thread: serves that request.
void serveDllKeyHookRequest(bool install);

// The library as one attempt sees it, so the attempt's rules run on any host.
class KeyHookLibrary {
  public:
    virtual ~KeyHookLibrary() = default;
    // True when the library took the hook; otherwise false with the system's reason in error.
    virtual bool install(uint32_t& error) = 0;
    virtual void logRefusal(uint32_t error) = 0;
};

// The reset stamp (lastAttemptedHookAndRawInputInstall) at the last refusal.
struct KeyHookRefusal {
    static constexpr int64_t NEVER = std::numeric_limits<int64_t>::min();
    int64_t atReset = NEVER;
};

// One attempt, unless the hook is in place or was refused since the last reset began; sets
// dllKeyHookInstalled from the library's answer. Keyboard-input thread.
void installDllKeyHookWith(KeyHookLibrary& library, KeyHookRefusal& refusal);
