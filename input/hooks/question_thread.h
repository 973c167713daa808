// Which application a keyboard-hook library's question speaks for. The library's hook cannot
// load into a program of the other bitness (a 32-bit one under the x64 build, a 64-bit one under
// the x86 build); Windows then runs it in this program, on the thread that installed it, the
// keyboard-input thread, and the question names that thread. Keyboard-input thread.
#pragma once

#include "input/multi_keyboard/keyboard_input_services.h"
#include "support/cross_process_messages.h"

// A question that names the keyboard-input thread speaks for the application of the other
// bitness whose key it is: the thread of the first decision waiting for that key made for a
// thread of the other bitness, else the thread with the keyboard focus when it is of the other
// bitness (the key's raw input is not read yet), else none (0: only the key read by the pull
// answers it). Any other question speaks for the thread it names.
KeyHookQuestion resolveQuestionThread(const KeyHookQuestion& question,
                                      KeyboardInputServices& services);
