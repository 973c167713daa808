// Start of the program at logon, with the test build of the launcher whose console sessions
// are scripted (Wine cannot tell a session's connect state).
#include <gtest/gtest.h>

#include "tests/driver/driver.h"
#include "tests/launcher/launcher_wine_helpers.h"

namespace {

using namespace launcher_e2e;

TEST(LauncherAtLogon, StartsTheProgramOnceTheConsoleSessionIsActive) {
    ASSERT_TRUE(ensureShellRuns(10000));
    const LauncherFolder folder =
        prepareLauncherFolder(L"launcher_logon", L"launcher_scripted_service.exe");
    // No console session, then a logon screen, then the user's session.
    ASSERT_TRUE(driver::writeFile(folder.path + L"\\sessions.txt", "4294967295 0\n1 0\n1 1\n"));
    HANDLE launcher = startLauncher(folder, L"testmode");
    ASSERT_NE(launcher, nullptr);

    const auto records = waitForLaunchRecords(folder.records, 1, 30000);
    CloseHandle(launcher);
    removeLauncherFolder(folder);

    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].command, "\"" + driver::narrow(folder.path) +
                                      "\\Corvane.exe\" /servicemode /sid=" + currentUserSid() +
                                      " /hideconfig /startuprun");
    EXPECT_EQ(records[0].folder, driver::narrow(folder.path));
    EXPECT_EQ(records[0].desktop, "winsta0\\default");
}

}  // namespace
