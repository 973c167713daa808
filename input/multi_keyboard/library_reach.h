// Where Windows loads the keyboard-hook library's hook. A global hook is not loaded into a
// process at a higher integrity level than the program that installed it, nor into one in an app
// container: such an application takes its keys without asking the library's question, so a key
// typed into it cannot be swallowed there, and a copy sent elsewhere would type it twice.
// Keyboard-input thread, but for forgetThreadStandings.
#pragma once

#include <cstddef>
#include <cstdint>

#include "input/multi_keyboard/keyboard_input_services.h"

// Reading a thread's standing takes several system calls: one read serves the keys typed into
// its application for this long. A thread id may be reused by a new thread once the old one
// ends, so the read does not serve for longer.
inline constexpr int64_t THREAD_STANDING_KEPT_MS = 1000;
// The standings of this many threads, the last read, are kept.
inline constexpr size_t THREAD_STANDINGS_KEPT = 8;

// Whether the hook this program installed is loaded into a process of that standing.
bool libraryHookReaches(const ProcessStanding& installer, const ProcessStanding& process);
// Whether the application of the thread can ask the library's question: true when its standing
// cannot be read, as an application normally can.
bool applicationCanAsk(uint32_t thread, KeyboardInputServices& services);
// Forgets the standings kept: the next question about any thread reads it again. Any thread.
void forgetThreadStandings();
