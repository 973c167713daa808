// Where Windows loads the keyboard-hook library's hook. A global hook is not loaded into a
// process at a higher integrity level than the program that installed it, nor into one in an app
// container: such an application takes its keys without asking the library's question, so a key
// typed into it cannot be swallowed there, and a copy sent elsewhere would type it twice.
// Keyboard-input thread.
#pragma once

#include <cstdint>

#include "input/multi_keyboard/keyboard_input_services.h"

// Whether the hook this program installed is loaded into a process of that standing.
bool libraryHookReaches(const ProcessStanding& installer, const ProcessStanding& process);
// Whether the application of the thread can ask the library's question: true when its standing
// cannot be read, as an application normally can.
bool applicationCanAsk(uint32_t thread, KeyboardInputServices& services);
