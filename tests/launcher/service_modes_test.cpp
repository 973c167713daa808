/*
 * Checks chooseServiceMode, which picks a ServiceMode from the command line and the error the
 * service dispatcher returned, together with exitCodeOf for each mode and the fixed message-box
 * texts and service name.
 */
#include "launcher/service_modes.h"

#include <gtest/gtest.h>

namespace {

// One row: the inputs, the mode expected and its exit code.
struct ModeCase {
    const wchar_t* commandLine;
    uint32_t dispatcherError;
    ServiceMode mode;
    int exitCode;
};

TEST(ServiceModes, SwitchesAreCaseSensitiveSubstringsAndVersionWins) {
    // The rows show that "version" found anywhere as a case-sensitive substring wins whatever the
    // error is, and that "testmode" runs only when the error is ERROR_NOT_UNDER_SERVICE_MANAGER;
    // with 5 or 0 it is refused with exit code 1.
    const ModeCase cases[] = {
        {L"", ERROR_NOT_UNDER_SERVICE_MANAGER, ServiceMode::ShowNotAService, 1},
        {L"version testmode", ERROR_NOT_UNDER_SERVICE_MANAGER, ServiceMode::ShowVersion, 0},
        {L"testmode version", ERROR_NOT_UNDER_SERVICE_MANAGER, ServiceMode::ShowVersion, 0},
        {L"Version", ERROR_NOT_UNDER_SERVICE_MANAGER, ServiceMode::ShowNotAService, 1},
        {L"/xversiony", ERROR_NOT_UNDER_SERVICE_MANAGER, ServiceMode::ShowVersion, 0},
        {L"version", 5, ServiceMode::ShowVersion, 0},
        {L"testmode", ERROR_NOT_UNDER_SERVICE_MANAGER, ServiceMode::RunInTestMode, 0},
        {L"/testmode", ERROR_NOT_UNDER_SERVICE_MANAGER, ServiceMode::RunInTestMode, 0},
        {L"testmode", 5, ServiceMode::RefuseTestMode, 1},
        {L"testmode", 0, ServiceMode::RefuseTestMode, 1},
        {L"TestMode", ERROR_NOT_UNDER_SERVICE_MANAGER, ServiceMode::ShowNotAService, 1},
        {L"test mode", ERROR_NOT_UNDER_SERVICE_MANAGER, ServiceMode::ShowNotAService, 1},
    };
    for (const ModeCase& c : cases) {
        // Names the failing row in the output, since all rows share one test.
        SCOPED_TRACE(testing::Message()
                     << "command line \"" << c.commandLine << "\", error " << c.dispatcherError);
        const ServiceMode mode = chooseServiceMode(c.commandLine, c.dispatcherError);
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(exitCodeOf(mode), c.exitCode);
    }
}

// The texts are compared exactly, so any change to wording or spacing fails here.
TEST(ServiceModes, BoxTextsAndServiceName) {
    EXPECT_EQ(versionBoxText(), "Corvane Launcher - Version 1.01");
    EXPECT_STREQ(VERSION_BOX_TITLE, "Corvane Launcher");
    EXPECT_STREQ(NOT_A_SERVICE_TEXT,
                 "This executable is designed to run as a service. If you are having "
                 "difficulty, please reinstall Corvane or contact support.");
    EXPECT_STREQ(NOT_A_SERVICE_TITLE, "Corvane Launcher - Error");
    EXPECT_STREQ(SERVICE_NAME, L"CVN_LauncherService");
}

}  // namespace
