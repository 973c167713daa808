/*
 * Checks two loops that stop once launcherRunning is false. pollConsoleSessions asks for the
 * console session on each poll, sleeps CONSOLE_POLL_MS, and calls the start callback when the
 * console has become a different active session. runSessionAttempts first sleeps
 * SESSION_START_DELAY_MS; then, up to SESSION_ATTEMPTS times, it checks whether the session is
 * active, whether the program or the shell is running, and whether there is a user SID, and it
 * launches or pauses ATTEMPT_PAUSE_MS. FakeSessionSystem's hooks script each poll or attempt
 * through its attempt counter, and afterSleep is where tests clear the flag.
 */
#include "launcher/session_watch.h"

#include <gtest/gtest.h>

#include <sstream>
#include <utility>
#include <vector>

#include "tests/launcher/fake_session_system.h"

namespace {

class LauncherTest : public testing::Test {
  protected:
    void SetUp() override { launcherRunning.store(true); }
    void TearDown() override { launcherRunning.store(true); }
    FakeSessionSystem sessions;
    std::ostringstream errors;
};

// ---- the console-session poll ----

struct ConsoleState {
    uint32_t session;
    bool active;
};

// started lists the sessions passed to the start callback, in order.
struct PollCase {
    const char* name;
    std::vector<ConsoleState> polls;
    std::vector<uint32_t> started;
};

class ConsolePoll : public LauncherTest {
  protected:
    // Plays one console state per poll, then stops the launcher; returns the sessions asked
    // for and checks that every poll slept 5000 ms.
    std::vector<uint32_t> play(const std::vector<ConsoleState>& polls,
                               std::function<bool(uint32_t)> start = nullptr) {
        // The index advances only in afterSleep, so the console and active hooks see the same
        // state during one poll.
        size_t poll = 0;
        sessions.console = [&] { return polls[poll].session; };
        sessions.active = [&](uint32_t session) {
            return session == polls[poll].session && polls[poll].active;
        };
        // Clearing the flag after the last poll's sleep makes the loop run exactly polls.size()
        // times, which is why the sleep list has that length.
        sessions.afterSleep = [&] {
            if (++poll == polls.size()) {
                launcherRunning.store(false);
            }
        };
        std::vector<uint32_t> asked;
        pollConsoleSessions(sessions, [&](uint32_t session) {
            asked.push_back(session);
            // A null start counts every request as a thread that started.
            return start ? start(session) : true;
        });
        EXPECT_EQ(sessions.sleeps, std::vector<uint32_t>(polls.size(), CONSOLE_POLL_MS));
        return asked;
    }
};

// The rows show that a thread starts only when an active console session differs from the session
// last started. An inactive session or no console in between does not reset this, so {1, 2
// inactive, 1} starts 1 once, while {1, 2, 1} starts three times.
TEST_F(ConsolePoll, StartsOneThreadPerChangeToAnActiveSession) {
    const PollCase cases[] = {
        {"no console session", {{NO_SESSION, false}, {NO_SESSION, true}}, {}},
        {"a session that stays", {{1, true}, {1, true}, {1, true}}, {1}},
        {"logon screen, then active", {{1, false}, {1, false}, {1, true}, {1, true}}, {1}},
        {"switch and back", {{1, true}, {2, true}, {2, true}, {1, true}}, {1, 2, 1}},
        {"switch to an inactive session", {{1, true}, {2, false}, {1, true}}, {1}},
        {"console lost and back", {{1, true}, {NO_SESSION, false}, {1, true}}, {1}},
        {"inactive, away, then active", {{3, false}, {2, true}, {3, true}}, {2, 3}},
    };
    for (const PollCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture runs once for the whole loop, so the flag and the recorded sleeps are reset
        // for each row.
        launcherRunning.store(true);
        sessions.sleeps.clear();
        EXPECT_EQ(play(c.polls), c.started);
    }
}

TEST_F(ConsolePoll, AsksTheConnectStateOnlyOfANewConsoleSession) {
    play({{1, true}, {1, true}, {1, true}, {NO_SESSION, false}});
    // Four polls but one active query: repeats of the started session are not asked again, and
    // NO_SESSION is not asked at all.
    EXPECT_EQ(sessions.activeQueries, 1);
}

TEST_F(ConsolePoll, ASessionWhoseThreadCouldNotStartIsAskedForAgain) {
    int tries = 0;
    // The first start fails, so session 1 is not remembered and the next poll asks again; once
    // that succeeds, the third poll asks nothing.
    const auto asked =
        play({{1, true}, {1, true}, {1, true}}, [&](uint32_t) { return ++tries > 1; });
    EXPECT_EQ(asked, (std::vector<uint32_t>{1, 1}));
}

TEST_F(ConsolePoll, EndsAtOnceWhenTheLauncherIsStopped) {
    launcherRunning.store(false);
    int asked = 0;
    // The flag is read before the first poll, so neither a poll nor a sleep happens.
    pollConsoleSessions(sessions, [&](uint32_t) { return ++asked > 0; });
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(sessions.sleeps.empty());
}

TEST(SessionKinds, ServicesSessionAndNoSessionAreNeverUserSessions) {
    EXPECT_FALSE(canBeUserSession(0));
    EXPECT_FALSE(canBeUserSession(NO_SESSION));
    EXPECT_TRUE(canBeUserSession(1));
    // Only 0 and NO_SESSION are excluded; the value just below NO_SESSION still counts.
    EXPECT_TRUE(canBeUserSession(NO_SESSION - 1));
}

// ---- the attempts of one session thread ----

class SessionAttempts : public LauncherTest {
  protected:
    static constexpr uint32_t SESSION = 4;

    // The program and the shell run from the given attempts on (0: never).
    void programsFrom(int programAttempt, int shellAttempt) {
        // A from value of 0 means never; otherwise the name counts as running from attempt `from`
        // onward.
        sessions.running = [=](uint32_t session, const std::wstring& name) {
            EXPECT_EQ(session, SESSION);
            const int from = name == L"Corvane.exe" ? programAttempt : shellAttempt;
            EXPECT_TRUE(name == L"Corvane.exe" || name == L"explorer.exe");
            return from != 0 && sessions.attempt() >= from;
        };
    }
    SessionLaunchResult run() { return runSessionAttempts(sessions, SESSION, errors); }
    // The first delay, then one pause after each attempt before `attempt`.
    static std::vector<uint32_t> sleepsUntil(int attempt) {
        std::vector<uint32_t> sleeps{SESSION_START_DELAY_MS};
        sleeps.insert(sleeps.end(), static_cast<size_t>(attempt - 1), ATTEMPT_PAUSE_MS);
        return sleeps;
    }
    // The launch expected from this loop has its flag set to false, while the pipe's opensession
    // launch sets it to true.
    const RecordedLaunch logonLaunch{SESSION, L"S-1-5-21-7", false};
};

TEST_F(SessionAttempts, LaunchesOnceTheShellRunsOrAtAttemptTwelve) {
    struct {
        int shellFrom;  // 0: never
        int launchedAt;
    } cases[] = {{1, 1}, {5, 5}, {0, 12}, {13, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "shell from attempt " << c.shellFrom);
        sessions.launches.clear();
        sessions.sleeps.clear();
        programsFrom(0, c.shellFrom);
        const auto result = run();
        EXPECT_EQ(result.outcome, SessionLaunchOutcome::Launched);
        EXPECT_EQ(result.attempt, c.launchedAt);
        EXPECT_EQ(sessions.launches, std::vector<RecordedLaunch>{logonLaunch});
        EXPECT_EQ(sessions.sleeps, sleepsUntil(c.launchedAt));
    }
}

TEST_F(SessionAttempts, RetriesAFailedLaunchAtTheNextEligibleAttempt) {
    programsFrom(0, 3);
    // The shell runs from attempt 3, but that launch fails; attempt 4 launches again and succeeds,
    // so two launches are recorded.
    sessions.launchSucceeds = [&] { return sessions.attempt() >= 4; };
    const auto result = run();
    EXPECT_EQ(result.outcome, SessionLaunchOutcome::Launched);
    EXPECT_EQ(result.attempt, 4);
    EXPECT_EQ(sessions.launches.size(), 2u);
}

TEST_F(SessionAttempts, WithoutTheShellTriesAtTwelveAndTwentyFourThenGivesUp) {
    programsFrom(0, 0);
    std::vector<int> launchAttempts;
    sessions.launchSucceeds = [&] {
        launchAttempts.push_back(sessions.attempt());
        return false;
    };
    const auto result = run();
    EXPECT_EQ(result.outcome, SessionLaunchOutcome::GaveUp);
    // Without the shell, only attempts 12 and 24 launch; after the last attempt there is one more
    // pause, then the loop gives up.
    EXPECT_EQ(launchAttempts, (std::vector<int>{12, 24}));
    EXPECT_EQ(sessions.sleeps, sleepsUntil(SESSION_ATTEMPTS + 1));
}

TEST_F(SessionAttempts, EndsWithoutLaunchWhenTheProgramAlreadyRuns) {
    for (int from : {1, 3}) {
        SCOPED_TRACE(from);
        sessions.sleeps.clear();
        programsFrom(from, 1);
        sessions.launchSucceeds = [] { return false; };
        const auto result = run();
        EXPECT_EQ(result.outcome, SessionLaunchOutcome::AlreadyRunning);
        EXPECT_EQ(result.attempt, from);
        // With the shell present from attempt 1, every attempt before `from` launches and fails,
        // so there are from - 1 launches before the running program ends the loop.
        EXPECT_EQ(sessions.launches.size(), static_cast<size_t>(from - 1));
    }
}

TEST_F(SessionAttempts, AnInactiveSessionOnlyWaits) {
    programsFrom(0, 1);
    sessions.active = [](uint32_t) { return false; };
    const auto result = run();
    EXPECT_EQ(result.outcome, SessionLaunchOutcome::GaveUp);
    EXPECT_TRUE(sessions.launches.empty());
    // An inactive session is not checked for running programs, and the active state is asked once
    // per attempt.
    EXPECT_EQ(sessions.runningQueries, 0);
    EXPECT_EQ(sessions.activeQueries, SESSION_ATTEMPTS);
}

TEST_F(SessionAttempts, LaunchesWhenTheSessionBecomesActive) {
    programsFrom(0, 1);
    sessions.active = [&](uint32_t session) {
        return session == SESSION && sessions.attempt() >= 6;
    };
    const auto result = run();
    EXPECT_EQ(result.outcome, SessionLaunchOutcome::Launched);
    EXPECT_EQ(result.attempt, 6);
}

TEST_F(SessionAttempts, StopsBeforeTheNextAttemptOnceTheFlagIsCleared) {
    programsFrom(0, 0);
    sessions.afterSleep = [&] {
        if (sessions.attempt() == 3) {
            launcherRunning.store(false);
        }
    };
    auto result = run();
    EXPECT_EQ(result.outcome, SessionLaunchOutcome::Stopped);
    EXPECT_EQ(result.attempt, 3);
    // Attempts 1 and 2 asked for the active state, and the flag cleared during the pause was seen
    // before attempt 3 asked.
    EXPECT_EQ(sessions.activeQueries, 2);

    // With the flag already cleared, the loop stops at attempt 1 before doing anything.
    launcherRunning.store(false);
    sessions.afterSleep = [] {};
    result = run();
    EXPECT_EQ(result.outcome, SessionLaunchOutcome::Stopped);
    EXPECT_EQ(result.attempt, 1);
    EXPECT_TRUE(sessions.launches.empty());
}

TEST_F(SessionAttempts, LaunchesOnlyWithAUserSid) {
    programsFrom(0, 1);
    sessions.sid = [](uint32_t) { return std::wstring(); };
    auto result = run();
    EXPECT_EQ(result.outcome, SessionLaunchOutcome::GaveUp);
    EXPECT_TRUE(sessions.launches.empty());
    // An empty SID logs this line on each try and never launches, so all attempts run out.
    EXPECT_NE(errors.str().find("No user SID for session 4; not launching\n"), std::string::npos);

    // The SID is read again until the user's token can be had.
    sessions.sleeps.clear();
    sessions.sid = [&](uint32_t) {
        // The SID is empty until attempt 5, so it is read again on each attempt until it becomes
        // non-empty.
        return sessions.attempt() >= 5 ? std::wstring(L"S-1-5-21-9") : std::wstring();
    };
    result = run();
    EXPECT_EQ(result.outcome, SessionLaunchOutcome::Launched);
    EXPECT_EQ(result.attempt, 5);
    EXPECT_EQ(sessions.launches, (std::vector<RecordedLaunch>{{SESSION, L"S-1-5-21-9", false}}));
}

TEST_F(SessionAttempts, ReadsTheSidOnceWhenItIsKnown) {
    programsFrom(0, 4);
    int reads = 0;
    sessions.sid = [&](uint32_t) {
        ++reads;
        return std::wstring(L"S-1-5-21-7");
    };
    EXPECT_EQ(run().outcome, SessionLaunchOutcome::Launched);
    // The shell only appears at attempt 4, yet the non-empty SID from attempt 1 is read just once.
    EXPECT_EQ(reads, 1);
}

}  // namespace
