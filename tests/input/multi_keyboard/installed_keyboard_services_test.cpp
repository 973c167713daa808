// The host tests' stand-in for the keyboard rules' services: one recording fake that the rules
// reach through keyboardInputServices(), installed before any test runs.
#include "tests/input/multi_keyboard/fake_keyboard_input_services.h"

FakeKeyboardInputServices& installedFakeKeyboardServices() {
    static FakeKeyboardInputServices services;
    return services;
}

namespace {

const bool fakeServicesInstalled =
    (installKeyboardInputServices(installedFakeKeyboardServices()), true);

}  // namespace
