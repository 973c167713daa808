// The host tests' stand-in for the keyboard rules' services: one recording fake that the rules
// reach through keyboardInputServices(), installed before any test runs.
#include "tests/input/multi_keyboard/fake_keyboard_input_services.h"

FakeKeyboardInputServices& installedFakeKeyboardServices() {
    static FakeKeyboardInputServices services;
    return services;
}

namespace {

class InstallFakeServices : public ::testing::Environment {
    void SetUp() override { installKeyboardInputServices(installedFakeKeyboardServices()); }
};

[[maybe_unused]] ::testing::Environment* const installed =
    ::testing::AddGlobalTestEnvironment(new InstallFakeServices);

}  // namespace
