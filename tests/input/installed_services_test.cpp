// The host tests' stand-in for the program's services: one recording fake that the rules reach
// through mouseInputServices(), installed before any test runs.
#include "tests/input/fake_mouse_input_services.h"

FakeMouseInputServices& installedFakeServices() {
    static FakeMouseInputServices services;
    return services;
}

namespace {

class InstallFakeServices : public ::testing::Environment {
    void SetUp() override { installMouseInputServices(installedFakeServices()); }
};

[[maybe_unused]] ::testing::Environment* const installed =
    ::testing::AddGlobalTestEnvironment(new InstallFakeServices);

}  // namespace
