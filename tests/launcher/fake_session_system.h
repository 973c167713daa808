// A scripted session system for the launcher's host tests: every answer comes from a test's
// function, launches and sleeps are recorded, and sleeping takes no time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "launcher/launcher_state.h"
#include "launcher/session_system.h"

// One call to launchProgramInSession; operator== lets tests compare whole launch vectors with
// EXPECT_EQ.
struct RecordedLaunch {
    uint32_t session;
    std::wstring sid;
    bool showConfig;
    bool operator==(const RecordedLaunch& other) const {
        return session == other.session && sid == other.sid && showConfig == other.showConfig;
    }
};

// Each query calls a replaceable function. The defaults are: no console session, every session
// active, one fixed SID, the program running nowhere, and every launch succeeding.
class FakeSessionSystem : public SessionSystem {
  public:
    std::function<uint32_t()> console = [] { return NO_SESSION; };
    std::function<bool(uint32_t)> active = [](uint32_t) { return true; };
    std::function<std::wstring(uint32_t)> sid = [](uint32_t) { return L"S-1-5-21-7"; };
    std::function<bool(uint32_t, const std::wstring&)> running = [](uint32_t, const std::wstring&) {
        return false;
    };
    std::function<bool()> launchSucceeds = [] { return true; };
    // Runs after each recorded sleep, letting a test change the answers between attempts; sleepMs
    // itself returns at once.
    std::function<void()> afterSleep = [] {};

    std::vector<RecordedLaunch> launches;
    std::vector<uint32_t> sleeps;
    std::vector<std::wstring> terminated;
    // Count the calls, so tests can check how often sessions and processes were polled.
    int activeQueries = 0;
    int runningQueries = 0;

    // For a session thread: the attempt under way, counting the first delay as attempt 1.
    int attempt() const { return static_cast<int>(sleeps.size()); }

    uint32_t activeConsoleSession() override { return console(); }
    bool isSessionActive(uint32_t session) override {
        ++activeQueries;
        return active(session);
    }
    std::wstring sessionUserSid(uint32_t session) override { return sid(session); }
    bool isProcessRunningInSession(uint32_t session, const std::wstring& exeName) override {
        ++runningQueries;
        return running(session, exeName);
    }
    bool launchProgramInSession(uint32_t session, const std::wstring& userSid,
                                bool showConfig) override {
        // The launch is recorded before its outcome is decided, so failed launches also appear in
        // launches.
        launches.push_back({session, userSid, showConfig});
        return launchSucceeds();
    }
    bool terminateProcessesByName(const std::wstring& exeName) override {
        terminated.push_back(exeName);
        // Every name is recorded, and each termination reports success.
        return true;
    }
    void sleepMs(uint32_t milliseconds) override {
        sleeps.push_back(milliseconds);
        afterSleep();
    }
};
