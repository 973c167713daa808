// The shipped launcher as a real service under the service manager: sc create, start, query,
// stop and delete.
#include <gtest/gtest.h>

#include <string>

#include "tests/common/wait_until.h"
#include "tests/driver/driver.h"
#include "tests/launcher/launcher_wine_helpers.h"

namespace {

using namespace launcher_e2e;

const wchar_t* const SERVICE = L"CVN_LauncherService";

CapturedRun sc(const std::wstring& arguments) {
    return runCaptured(L"sc.exe " + arguments, 15000);
}

// Waits until "sc query" shows the state (for example "RUNNING"); returns the last output.
bool waitForState(const std::string& state, DWORD timeoutMs, std::string& lastOutput) {
    // Each look runs "sc query": a process.
    return waits::pollUntil(
        [&] {
            lastOutput = sc(std::wstring(L"query ") + SERVICE).output;
            return lastOutput.find(state) != std::string::npos;
        },
        timeoutMs, waits::sleepFor, 200);
}

class LauncherAsService : public testing::Test {
  protected:
    void SetUp() override {
        removeService();
        folder = prepareLauncherFolder(L"launcher_service");
        const CapturedRun created = sc(std::wstring(L"create ") + SERVICE + L" binPath= \"" +
                                       folder.launcher + L"\" type= own start= demand");
        ASSERT_EQ(created.exitCode, 0) << created.output;
        const CapturedRun started = sc(std::wstring(L"start ") + SERVICE);
        ASSERT_EQ(started.exitCode, 0) << started.output;
        std::string output;
        ASSERT_TRUE(waitForState("RUNNING", 10000, output)) << output;
    }
    void TearDown() override {
        removeService();
        removeLauncherFolder(folder);
    }
    static void removeService() {
        sc(std::wstring(L"stop ") + SERVICE);
        sc(std::wstring(L"delete ") + SERVICE);
    }
    LauncherFolder folder;
};

TEST_F(LauncherAsService, StartsShowsRunningServesItsPipeAndStopsOnRequest) {
    EXPECT_EQ(processesStartedFrom(folder.path).size(), 1u);
    EXPECT_TRUE(writeLauncherPipeWhenFree(std::string("Hello", 6), 5000));

    // Wine's sc now and then reports a failed stop when the service process ends while sc is
    // still reading the control's answer; what counts is the state and the process.
    sc(std::wstring(L"stop ") + SERVICE);
    std::string output;
    EXPECT_TRUE(waitForState("STOPPED", 10000, output)) << output;
    EXPECT_TRUE(waitUntilNoProcessFrom(folder.path, 10000));
    // The stop request's own "ExitNow" ended the pipe.
    EXPECT_NE(writeLauncherPipe(std::string("Hello", 6)), static_cast<DWORD>(ERROR_SUCCESS));
}

TEST_F(LauncherAsService, CloseEverythingEndsTheServiceAsStopped) {
    ASSERT_TRUE(writeLauncherPipeWhenFree(std::string("CloseEverything", 16), 5000));
    EXPECT_TRUE(waitUntilNoProcessFrom(folder.path, 10000));
    std::string output;
    EXPECT_TRUE(waitForState("STOPPED", 10000, output)) << output;
}

}  // namespace
