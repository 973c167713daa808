// Where the keyboard rules find the program's services. Installed once at static
// initialisation, read by every thread.
#include "input/multi_keyboard/keyboard_input_services.h"

#include <atomic>

namespace {

// Constant-initialised, so an installer in another file's static initialisation finds it ready.
std::atomic<KeyboardInputServices*> installed{nullptr};

}  // namespace

KeyboardInputServices& keyboardInputServices() {
    return *installed.load();
}

void installKeyboardInputServices(KeyboardInputServices& services) {
    installed = &services;
}
