// Where keyboard pairing finds the windows it shows. Any thread.
#include "input/multi_keyboard/keyboard_assignment_display.h"

#include "support/installed_service.h"

namespace {

InstalledService<KeyboardAssignmentDisplay> installed;

}  // namespace

KeyboardAssignmentDisplay& keyboardAssignmentDisplay() {
    return installed.get();
}

void installKeyboardAssignmentDisplay(KeyboardAssignmentDisplay& display) {
    installed.install(display);
}
