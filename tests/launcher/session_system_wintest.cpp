// The launcher's Win32 session system under Wine.
#include "launcher/session_system_win32.h"

#include <gtest/gtest.h>

#include "launcher/launcher_state.h"
#include "tests/driver/driver.h"
#include "tests/launcher/launcher_wine_helpers.h"

namespace {

// Keeps what follows the last backslash or slash; when neither is present, find_last_of returns
// npos and npos + 1 wraps to 0, so the whole path is kept.
std::wstring ownExeName() {
    wchar_t path[MAX_PATH * 4] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
    const std::wstring text = path;
    return text.substr(text.find_last_of(L"\\/") + 1);
}

// Starts at NO_SESSION so that a failed ProcessIdToSessionId call yields NO_SESSION.
DWORD ownSession() {
    DWORD session = NO_SESSION;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    return session;
}

TEST(Win32SessionSystem, ServiceDirectoryIsTheFolderOfTheExecutable) {
    EXPECT_EQ(GetServiceDirectory(), driver::folderOfThisProgram());
}

TEST(Win32SessionSystem, TheUserSidOfTheOwnSessionIsTheUsersSid) {
    Win32SessionSystem sessions;
    // narrow converts the wide SID so that it can be compared with the helper's narrow string.
    EXPECT_EQ(driver::narrow(sessions.sessionUserSid(ownSession())),
              launcher_e2e::currentUserSid());
}

TEST(Win32SessionSystem, FindsAProcessByNameInItsSessionOnly) {
    Win32SessionSystem sessions;
    // Upper-cases the running program's own name, so the lookup is expected to ignore case.
    std::wstring upper = ownExeName();
    for (wchar_t& c : upper) {
        c = static_cast<wchar_t>(towupper(c));
    }
    EXPECT_TRUE(sessions.isProcessRunningInSession(ownSession(), upper));
    // The same name in the next session id must not match, because the search is limited to the
    // given session.
    EXPECT_FALSE(sessions.isProcessRunningInSession(ownSession() + 1, ownExeName()));
    EXPECT_FALSE(sessions.isProcessRunningInSession(ownSession(), L"no_such_program.exe"));
}

TEST(Win32SessionSystem, TheServicesSessionAndNoSessionAreNeverActive) {
    Win32SessionSystem sessions;
    EXPECT_FALSE(sessions.isSessionActive(0));
    EXPECT_FALSE(sessions.isSessionActive(NO_SESSION));
}

TEST(Win32SessionSystem, TerminatingAnUnknownNameFindsNothing) {
    Win32SessionSystem sessions;
    EXPECT_FALSE(sessions.terminateProcessesByName(L"no_such_program.exe"));
}

}  // namespace
