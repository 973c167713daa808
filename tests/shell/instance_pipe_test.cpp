/*
 * Tests the instance pipe's pure helpers (command parsing, the same-session check, the pipe name)
 * and drives runPipeListener through ScriptedPipe and CountingHandler. ScriptedPipe replays a
 * queue of clients: each waitForClient pops one, which then answers the session and read calls.
 * Every system call is recorded by name, so tests can assert the exact order of create, wait,
 * read, disconnect, close and log. The listener reads and sets globals such as exitOnNextEvent and
 * foundDefaultInstallationType, so the fixture resets program state around each test.
 */
#include "shell/instance_pipe.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "state/globals.h"
#include "tests/state/program_state.h"

namespace {

using namespace std::string_literals;

// A command counts only when the buffer starts with its exact, case-sensitive text and a NUL
// directly after it; bytes after that NUL are ignored, so "ExitNow\0trailing garbage" is ExitNow
// while "Exit\0Now\0" and "\0ExitNow\0" are Unknown.
TEST(PipeCommandTest, CommandsAreRecognisedOnlyAsTheirTextFollowedByNul) {
    struct Case {
        std::string bytes;
        InstancePipeCommand expected;
    };
    // The s suffix keeps embedded NULs, so size() counts them: "ShowConfig\0"s has length 11, and
    // "\0"s has length 1 rather than 0.
    const Case cases[] = {
        {"ShowConfig\0"s, InstancePipeCommand::ShowConfig},
        {"ExitNow\0"s, InstancePipeCommand::ExitNow},
        {"ExitNow\0trailing garbage"s, InstancePipeCommand::ExitNow},
        {"ShowConfig\0\0\0"s, InstancePipeCommand::ShowConfig},
        {"ShowConfig"s, InstancePipeCommand::Unknown},  // no NUL
        {"ExitNow"s, InstancePipeCommand::Unknown},
        {"showconfig\0"s, InstancePipeCommand::Unknown},  // other letter case
        {"EXITNOW\0"s, InstancePipeCommand::Unknown},
        {"ExitNowPlease\0"s, InstancePipeCommand::Unknown},  // longer word
        {"ShowConfigX\0"s, InstancePipeCommand::Unknown},
        {"\0ExitNow\0"s, InstancePipeCommand::Unknown},
        {"\0"s, InstancePipeCommand::Unknown},
        {""s, InstancePipeCommand::Unknown},
        {"\xff\xfe\x01garbage"s, InstancePipeCommand::Unknown},
        {"Exit\0Now\0"s, InstancePipeCommand::Unknown},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parsePipeCommand(c.bytes.data(), c.bytes.size()), c.expected)
            << "bytes of length " << c.bytes.size();
    }
    // A null buffer of length zero is accepted and yields Unknown.
    EXPECT_EQ(parsePipeCommand(nullptr, 0), InstancePipeCommand::Unknown);
}

// The flag says whether the client's session could be read; a command is allowed only when it is
// true and the two session ids are equal, with 0 matching 0 as well.
TEST(PipeCommandTest, OnlyAClientOfTheOwnSessionMayCommand) {
    EXPECT_TRUE(clientMayCommand(true, 1, 1));
    EXPECT_TRUE(clientMayCommand(true, 0, 0));
    EXPECT_FALSE(clientMayCommand(true, 2, 1));
    EXPECT_FALSE(clientMayCommand(true, 0, 1));
    EXPECT_FALSE(clientMayCommand(false, 1, 1));  // its session could not be read
}

TEST(PipeCommandTest, PipeNameEndsInTheDecimalSessionId) {
    // The session id follows the fixed prefix in decimal with no padding, so 23 ends the name in
    // "23".
    EXPECT_EQ(instancePipeName(1), L"\\\\.\\pipe\\CorvanePipe1");
    EXPECT_EQ(instancePipeName(23), L"\\\\.\\pipe\\CorvanePipe23");
}

// One scripted client per entry: how the wait ends, the client's session, and what it wrote.
struct Client {
    PipeConnectResult connection = PipeConnectResult::Connected;
    // sessionKnown and session are what clientSessionId returns for this client; readOk and bytes
    // are what readOnce returns.
    bool sessionKnown = true;
    uint32_t session = 1;
    bool readOk = true;
    std::string bytes;
};

class ScriptedPipe : public InstancePipeSystem {
  public:
    // ownSessionId always reports session 1 and succeeds only while this is true.
    bool sessionOk = true;
    PipeCreateResult create = PipeCreateResult::Created;
    std::deque<Client> clients;
    std::vector<std::string> calls;
    std::wstring createdName;

    bool ownSessionId(uint32_t& session) override {
        session = 1;
        return sessionOk;
    }
    PipeCreateResult createPipe(const std::wstring& name) override {
        createdName = name;
        calls.push_back("create");
        return create;
    }
    // An empty queue returns Failed, which is what ends the listener's loop in these tests;
    // otherwise the popped client becomes current_ for the later session and read calls.
    PipeConnectResult waitForClient() override {
        calls.push_back("wait");
        if (clients.empty()) {
            return PipeConnectResult::Failed;
        }
        current_ = clients.front();
        clients.pop_front();
        return current_.connection;
    }
    bool clientSessionId(uint32_t& session) override {
        session = current_.session;
        return current_.sessionKnown;
    }
    bool readOnce(std::string& bytes) override {
        calls.push_back("read");
        bytes = current_.bytes;
        return current_.readOk;
    }
    void disconnectClient() override { calls.push_back("disconnect"); }
    void closePipe() override { calls.push_back("close"); }
    void logWarning(const std::string& message) override { calls.push_back("log:" + message); }

  private:
    Client current_;
};

class CountingHandler : public PipeCommandHandler {
  public:
    int shown = 0;
    int wakes = 0;
    void showConfig() override { ++shown; }
    void wakeMainThread() override { ++wakes; }
};

class PipeListenerTest : public ::testing::Test {
  protected:
    // ShowConfig is acted on only once an installation type is known, so the fixture sets
    // foundDefaultInstallationType by default.
    void SetUp() override {
        resetProgramState();
        foundDefaultInstallationType = true;
    }
    void TearDown() override { resetProgramState(); }
    Client sends(const std::string& bytes) {
        Client client;
        client.bytes = bytes;
        return client;
    }
    ScriptedPipe pipe;
    CountingHandler handler;
};

// Six clients: a silent one, one gone before the wait, junk bytes, ShowConfig without its NUL, an
// empty message and one valid ShowConfig. Only the last is obeyed; the seventh wait finds the
// queue empty and ends the loop, giving seven waits but only six disconnects.
TEST_F(PipeListenerTest, SilentGoneAndGarbageClientsDoNotEndTheListener) {
    Client silent = sends("");
    silent.readOk = false;  // connected and closed without writing
    Client gone;
    gone.readOk = false;  // closed without writing before the wait: the read finds a broken pipe
    pipe.clients = {silent,
                    gone,
                    sends("\x01\x02junk"),
                    sends("ShowConfig"),
                    sends(""),
                    sends("ShowConfig\0"s)};
    runPipeListener(pipe, handler);
    EXPECT_EQ(handler.shown, 1);
    EXPECT_FALSE(exitOnNextEvent);
    EXPECT_EQ(pipe.createdName, L"\\\\.\\pipe\\CorvanePipe1");
    EXPECT_EQ(pipe.calls.back(), "close");
    // Every client, served or not, is disconnected before the next wait.
    int waits = 0;
    int disconnects = 0;
    for (const std::string& call : pipe.calls) {
        waits += call == "wait";
        disconnects += call == "disconnect";
    }
    EXPECT_EQ(waits, 7);
    EXPECT_EQ(disconnects, 6);
}

TEST_F(PipeListenerTest, ExitNowEndsTheLoopAfterTheClientIsDisconnected) {
    // After ExitNow the listener wakes the main thread once, disconnects and closes without
    // waiting again, so the queued ShowConfig is never reached.
    pipe.clients = {sends("ExitNow\0"s), sends("ShowConfig\0"s)};
    runPipeListener(pipe, handler);
    EXPECT_TRUE(exitOnNextEvent);
    EXPECT_EQ(handler.wakes, 1);
    EXPECT_EQ(handler.shown, 0);
    EXPECT_EQ(pipe.calls,
              (std::vector<std::string>{"create", "wait", "read", "disconnect", "close"}));
}

// Session 2 differs from the own session 1 that ScriptedPipe reports, and the second client's
// session cannot be read; both are turned away before readOnce.
TEST_F(PipeListenerTest, ClientsOfAnotherOrUnknownSessionAreNotObeyed) {
    Client other = sends("ExitNow\0"s);
    other.session = 2;
    Client unknown = sends("ShowConfig\0"s);
    unknown.sessionKnown = false;
    pipe.clients = {other, unknown};
    runPipeListener(pipe, handler);
    EXPECT_FALSE(exitOnNextEvent);
    EXPECT_EQ(handler.shown, 0);
    EXPECT_EQ(handler.wakes, 0);
    for (const std::string& call : pipe.calls) {
        EXPECT_NE(call, "read");  // a stranger's bytes are not even read
    }
}

// With no installation type known, a valid ShowConfig leaves showConfig uncalled.
TEST_F(PipeListenerTest, ShowConfigBeforeAnInstallationTypeIsKnownChangesNothing) {
    foundDefaultInstallationType = false;
    pipe.clients = {sends("ShowConfig\0"s)};
    runPipeListener(pipe, handler);
    EXPECT_EQ(handler.shown, 0);
}

// A taken name is logged with INSTANCE_PIPE_TAKEN_WARNING and the listener returns at once,
// neither waiting for a client nor closing.
TEST_F(PipeListenerTest, ATakenPipeNameIsLoggedAndNotServed) {
    pipe.create = PipeCreateResult::NameTaken;
    pipe.clients = {sends("ShowConfig\0"s)};
    runPipeListener(pipe, handler);
    EXPECT_EQ(pipe.calls, (std::vector<std::string>{
                              "create", std::string("log:") + INSTANCE_PIPE_TAKEN_WARNING}));
}

// A failed create ends the listener with no log or close; a failed own-session lookup ends it
// before createPipe is called, so the second fake records nothing.
TEST_F(PipeListenerTest, NoSessionOrNoPipeEndsTheThreadQuietly) {
    pipe.create = PipeCreateResult::Failed;
    runPipeListener(pipe, handler);
    EXPECT_EQ(pipe.calls, std::vector<std::string>{"create"});
    ScriptedPipe noSession;
    noSession.sessionOk = false;
    runPipeListener(noSession, handler);
    EXPECT_TRUE(noSession.calls.empty());
}

// With exitOnNextEvent already set, the loop stops before its first wait and only closes the pipe;
// neither queued client is served.
TEST_F(PipeListenerTest, AnExitRequestedElsewhereEndsTheLoopAtTheNextClient) {
    pipe.clients = {sends("\0"s), sends("ShowConfig\0"s)};
    exitOnNextEvent = true;
    runPipeListener(pipe, handler);
    EXPECT_EQ(pipe.calls, (std::vector<std::string>{"create", "close"}));
}

}  // namespace
