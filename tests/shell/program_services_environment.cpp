// Linked into the Wine test program of the program's code: its services are installed once,
// before the first test, as WinMain installs them first.
#include <gtest/gtest.h>

#include "shell/startup_services_win32.h"

namespace {

class ProgramServices : public ::testing::Environment {
    void SetUp() override { installProgramServices(); }
};

[[maybe_unused]] ::testing::Environment* const installed =
    ::testing::AddGlobalTestEnvironment(new ProgramServices);

}  // namespace
