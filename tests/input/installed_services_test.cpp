// The host tests' stand-in for the program's services: one recording fake that the rules reach
// through mouseInputServices(), installed before any test runs.
#include "tests/input/fake_mouse_input_services.h"

FakeMouseInputServices& installedFakeServices() {
    static FakeMouseInputServices services;
    return services;
}

namespace {

const bool fakeServicesInstalled = (installMouseInputServices(installedFakeServices()), true);

}  // namespace
