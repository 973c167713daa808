// Linked into every Wine test program: each test starts with the desktop window in front, as
// in a new session, whatever the test before it (in this process or an earlier one) left.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/driver/driver.h"

namespace {

class DesktopInFront : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        if (driver::joinTheSessionsDesktop()) {
            std::printf(
                "This program was started on a desktop Wine was closing; it moved to "
                "the session's desktop.\n");
        }
        if (!driver::putDesktopInFront(2000)) {
            ADD_FAILURE() << "the desktop window did not come in front; in front: "
                          << driver::describeForegroundWindow()
                          << "; the desktop: " << driver::describeDesktopWindow();
        }
    }
};

class InstallDesktopInFront : public ::testing::Environment {
    void SetUp() override {
        ::testing::UnitTest::GetInstance()->listeners().Append(new DesktopInFront);
    }
};

[[maybe_unused]] ::testing::Environment* const installed =
    ::testing::AddGlobalTestEnvironment(new InstallDesktopInFront);

}  // namespace
