// The host tests' stand-in for the program's services: one recording fake that the rules reach
// through mouseInputServices().
#include <gtest/gtest.h>

#include "tests/input/fake_mouse_input_services.h"

FakeMouseInputServices& installedFakeServices() {
    static FakeMouseInputServices services;
    return services;
}

MouseInputServices& mouseInputServices() {
    return installedFakeServices();
}

namespace {

TEST(InstalledServices, TheRulesReachTheFake) {
    EXPECT_EQ(&mouseInputServices(), &installedFakeServices());
}

}  // namespace
