/*
 * Checks servePipeMessage, which reads one NUL-terminated pipe message, acts only on the exact,
 * case-sensitive texts "opensession_<n>", "ExitNow" and "CloseEverything", and returns the
 * PipeAction that tells the pipe loop what to do next. Each command is checked against the client
 * before acting: its session for opensession, its process for ExitNow, the elevated-administrator
 * answer for CloseEverything. A refusal writes one line to the error stream and still returns
 * NextClient. FakeSessionSystem records launches, sleeps and terminations, and the fixture puts
 * the program-wide launcherRunning flag back to true around each test.
 */
#include "launcher/pipe_service.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/launcher/fake_session_system.h"

namespace {

// Process id of the launcher, passed to servePipeMessage; ExitNow is accepted only from a client
// whose process id equals it, and FakeClient's default of 900 differs from it.
constexpr uint32_t OWN_PROCESS = 500;

// A pipe client with a known or unknown session and process, and an answer to the
// administrator check; counts what it was asked.
class FakeClient : public PipeClient {
  public:
    bool sessionKnown = true;
    uint32_t session = 1;
    bool processKnown = true;
    uint32_t process = 900;
    bool elevatedAdministrator = false;
    // Counts every identity question of any kind, so a test can show that unrecognised text is
    // turned away before the client is asked anything.
    int questions = 0;
    int administratorQuestions = 0;

    // The id is written even when it is unknown; only the return value tells the service whether
    // the id can be used.
    bool sessionId(uint32_t& out) override {
        ++questions;
        out = session;
        return sessionKnown;
    }
    bool processId(uint32_t& out) override {
        ++questions;
        out = process;
        return processKnown;
    }
    bool isElevatedAdministrator() override {
        ++questions;
        ++administratorQuestions;
        return elevatedAdministrator;
    }
};

class PipeService : public testing::Test {
  protected:
    // launcherRunning is program-wide and ExitNow or CloseEverything clear it, so it is set in
    // both SetUp and TearDown to keep one test from affecting the next.
    void SetUp() override { launcherRunning.store(true); }
    void TearDown() override { launcherRunning.store(true); }
    PipeAction serve(const std::string& text) {
        // Appends the terminating NUL and passes a size that counts it: "ExitNow" is sent as 8
        // bytes, and "" as a single NUL byte.
        const std::string bytes = text + '\0';
        return servePipeMessage(bytes.data(), bytes.size(), client, OWN_PROCESS, sessions, errors);
    }
    FakeSessionSystem sessions;
    FakeClient client;
    std::ostringstream errors;
};

// A client in session 3 asks for session 3, so one launch is recorded for session 3 with the
// fake's SID and the flag set to true, followed by one sleep of OPEN_SESSION_DELAY_MS; no
// administrator question is asked.
TEST_F(PipeService, OpensTheClientsOwnSessionWithShowConfigAfterASecond) {
    client.session = 3;
    EXPECT_EQ(serve("opensession_3"), PipeAction::NextClient);
    EXPECT_EQ(sessions.launches, (std::vector<RecordedLaunch>{{3, L"S-1-5-21-7", true}}));
    EXPECT_EQ(sessions.sleeps, std::vector<uint32_t>{OPEN_SESSION_DELAY_MS});
    EXPECT_EQ(client.administratorQuestions, 0);
    EXPECT_EQ(errors.str(), "");
    EXPECT_TRUE(launcherRunning.load());
}

TEST_F(PipeService, RefusesToOpenAnotherSession) {
    client.session = 1;
    EXPECT_EQ(serve("opensession_2"), PipeAction::NextClient);
    // The session id stays 1 and matches the request, so this refusal comes from the false return
    // alone.
    client.sessionKnown = false;
    EXPECT_EQ(serve("opensession_1"), PipeAction::NextClient);
    EXPECT_TRUE(sessions.launches.empty());
    EXPECT_TRUE(sessions.sleeps.empty());
    EXPECT_EQ(errors.str(),
              "Refused command \"opensession_2\": the client runs in session 1\n"
              "Refused command \"opensession_1\": the client's session is unknown\n");
}

TEST_F(PipeService, RefusesToOpenASessionWithoutAUserSid) {
    // The fake returns an empty SID for every session, so the session check passes but the launch
    // is refused.
    sessions.sid = [](uint32_t) { return std::wstring(); };
    EXPECT_EQ(serve("opensession_1"), PipeAction::NextClient);
    EXPECT_TRUE(sessions.launches.empty());
    EXPECT_EQ(errors.str(), "Refused command \"opensession_1\": no user SID for the session\n");
}

TEST_F(PipeService, ExitNowOnlyFromTheLaunchersOwnProcess) {
    EXPECT_EQ(serve("ExitNow"), PipeAction::NextClient);
    EXPECT_TRUE(launcherRunning.load());
    client.processKnown = false;
    EXPECT_EQ(serve("ExitNow"), PipeAction::NextClient);
    EXPECT_TRUE(launcherRunning.load());
    EXPECT_EQ(errors.str(),
              "Refused command \"ExitNow\": sent by process 900, not by the launcher itself\n"
              "Refused command \"ExitNow\": the client's process is unknown\n");

    // With a known process equal to OWN_PROCESS, ExitNow clears launcherRunning and ends the pipe
    // rather than moving on to the next client.
    client.processKnown = true;
    client.process = OWN_PROCESS;
    EXPECT_EQ(serve("ExitNow"), PipeAction::EndPipe);
    EXPECT_FALSE(launcherRunning.load());
}

TEST_F(PipeService, CloseEverythingOnlyFromAnElevatedAdministrator) {
    EXPECT_EQ(serve("CloseEverything"), PipeAction::NextClient);
    EXPECT_TRUE(sessions.terminated.empty());
    EXPECT_TRUE(launcherRunning.load());
    EXPECT_EQ(errors.str(),
              "Refused command \"CloseEverything\": the client is not an elevated "
              "administrator\n");

    client.elevatedAdministrator = true;
    // An elevated administrator causes processes to be ended by the program's executable name,
    // clears the flag and ends everything.
    EXPECT_EQ(serve("CloseEverything"), PipeAction::EndEverything);
    EXPECT_EQ(sessions.terminated, std::vector<std::wstring>{L"Corvane.exe"});
    EXPECT_FALSE(launcherRunning.load());
}

TEST_F(PipeService, IgnoresUnknownTextWithoutAskingAboutTheClient) {
    // A trailing space, a change of case, an unknown word and empty text each fail the exact
    // match.
    for (const char* text : {"opensession_1 ", "exitnow", "Hello", ""}) {
        EXPECT_EQ(serve(text), PipeAction::NextClient);
    }
    EXPECT_EQ(client.questions, 0);
    EXPECT_EQ(errors.str(), "");
    EXPECT_TRUE(sessions.launches.empty());
    EXPECT_TRUE(launcherRunning.load());
}

}  // namespace
