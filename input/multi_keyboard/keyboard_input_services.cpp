// Where the keyboard rules find the program's services. Installed once at start-up, read by
// every thread.
#include "input/multi_keyboard/keyboard_input_services.h"

#include "support/installed_service.h"

namespace {

InstalledService<KeyboardInputServices> installed;

}  // namespace

KeyboardInputServices& keyboardInputServices() {
    return installed.get();
}

void installKeyboardInputServices(KeyboardInputServices& services) {
    installed.install(services);
}
