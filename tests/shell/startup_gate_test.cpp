/*
 * Tests runStartupGate, which reads the command line and a scripted StartupSystem and decides
 * whether this start becomes the running instance, sends a message over a named pipe, relaunches
 * itself, or exits with a code. The fake returns configured values and records calls, pipe writes,
 * sleeps and the relaunch command line, and its writeToPipe fails a set number of times before it
 * succeeds, or always fails when that count is -1. A table of GateCase rows drives most checks.
 * Separate tests cover the bootstrap relaunch, deleting the config file, handover retries, which
 * pipe server may take the foreground, a missing session id, the checked sid and the administrator
 * message text.
 */
#include "shell/startup_gate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A scripted system that records every call the gate makes.
class FakeStartupSystem : public StartupSystem {
  public:
    std::string level = "elevated";
    std::wstring exe = L"C:\\Program Files\\Corvane\\Corvane.exe";
    // entryExists is true only for an exact match with one of these paths.
    std::vector<std::wstring> existing;  // entries that exist on disk
    MutexResult mutex = MutexResult::Created;
    bool hasSession = true;
    uint32_t session = 1;
    std::wstring sid;
    int pipeFailuresBeforeSuccess = 0;  // -1: the pipe never opens
    std::wstring roaming = L"C:\\users\\ann\\AppData\\Roaming";

    std::vector<std::string> calls;
    std::vector<std::pair<std::wstring, std::string>> pipeWrites;
    std::vector<std::wstring> pipesWhoseServerMayComeForward;
    std::vector<uint32_t> sleeps;
    std::wstring launchedCommandLine;

    std::string privilegeLevel() override { return level; }
    std::wstring executablePath() override { return exe; }
    // Widens each char on its own, which is enough for the ASCII text the tests use.
    std::wstring toWide(const std::string& text) override {
        return std::wstring(text.begin(), text.end());
    }
    // Besides recording the launch, it checks that the application is exe and the working folder
    // is the folder that holds exe.
    void createProcess(const std::wstring& application, const std::wstring& commandLine,
                       const std::wstring& folder) override {
        calls.push_back("createProcess");
        EXPECT_EQ(application, exe);
        EXPECT_EQ(folder, L"C:\\Program Files\\Corvane");
        launchedCommandLine = commandLine;
    }
    // Records the delay instead of sleeping, so the retry tests run at once and can count the
    // pauses.
    void sleepMs(uint32_t ms) override { sleeps.push_back(ms); }
    void initCommonControls() override { calls.push_back("commonControls"); }
    void setUpDpiAwareness() override { calls.push_back("dpi"); }
    std::wstring roamingAppData() override { return roaming; }
    void removeFile(const std::wstring& path) override {
        calls.push_back("removeFile " + narrow(path));
    }
    void removeFolderIfEmpty(const std::wstring& path) override {
        calls.push_back("removeFolder " + narrow(path));
    }
    bool writeToPipe(const std::wstring& pipeName, const std::string& bytes,
                     bool serverMayComeForward) override {
        pipeWrites.emplace_back(pipeName, bytes);
        if (serverMayComeForward) {
            pipesWhoseServerMayComeForward.push_back(pipeName);
        }
        if (pipeFailuresBeforeSuccess < 0) {
            return false;
        }
        // The post-decrement makes a count of 2 fail twice and then succeed: 2 gives false, 1
        // gives false, 0 gives true.
        return pipeFailuresBeforeSuccess-- <= 0;
    }
    MutexResult createInstanceMutex() override {
        calls.push_back("mutex");
        return mutex;
    }
    // hasSession false reports no session id; the id is written either way.
    bool ownSessionId(uint32_t& id) override {
        id = session;
        return hasSession;
    }
    std::wstring userSidFromCommandLine() override { return sid; }
    bool entryExists(const std::wstring& path) override {
        for (const auto& entry : existing) {
            if (entry == path) {
                return true;
            }
        }
        return false;
    }
    void showAdministratorMessage() override { calls.push_back("messageBox"); }

    static std::string narrow(const std::wstring& text) {
        return std::string(text.begin(), text.end());
    }
    bool called(const std::string& name) const {
        for (const auto& call : calls) {
            if (call == name) {
                return true;
            }
        }
        return false;
    }
};

const std::wstring INSTANCE_PIPE = L"\\\\.\\pipe\\CorvanePipe1";
const std::wstring LAUNCHER_PIPE = L"\\\\.\\pipe\\CorvaneLauncherPipe";
// The explicit lengths keep a trailing zero byte in each message, for example 11 bytes for the ten
// letters of ShowConfig.
const std::string SHOW_CONFIG("ShowConfig\0", 11);
const std::string CLOSE_EVERYTHING("CloseEverything\0", 16);
const std::string OPEN_SESSION_1("opensession_1\0", 14);

const std::wstring EXE = L"C:\\Program Files\\Corvane\\Corvane.exe";
const std::wstring PORTABLE_EXE = L"C:\\Tools\\CorvanePORTABLE.EXE";
const std::wstring SID = L"S-1-5-21-0-0-0-1000";

// One start of the program: what it is given, then what the gate must decide. A field left out
// holds what a plain elevated first start of the installed program has.
struct GateCase {
    // Fields keep their declaration order, so the designated initializers in gateCases must list
    // them in that order.
    const char* name;
    std::string arguments = "";
    std::string level = "elevated";
    MutexResult mutex = MutexResult::Created;
    int pipeFailures = 0;  // before the pipe opens; -1 never
    std::wstring exe = EXE;
    bool serviceBeside = false;
    std::wstring sid = L"";
    // expectations
    bool becomeInstance = false;
    int exitCode = 0;
    bool serviceMode = false;
    bool portableMode = false;
    bool messageBox = false;
    std::vector<std::pair<std::wstring, std::string>> pipeWrites = {};
};

// The rows show that command switches are matched with their case, except that portable is found
// in the executable name in any case and inside a longer argument. A mutex that is denied counts
// as a running instance, while any other mutex failure lets the start run. Service mode with a
// valid sid runs, and without one it hands over to the launcher pipe with the session id. A start
// without elevation shows the box unless /startuprun or /hideconfig is given.
std::vector<GateCase> gateCases() {
    return {
        {.name = "plain start", .becomeInstance = true},
        {.name = "donotrun1 exits", .arguments = "/donotrun1"},
        {.name = "uninstall closes everything",
         .arguments = "/CloseAllAndUninstallService",
         .pipeWrites = {{LAUNCHER_PIPE, CLOSE_EVERYTHING}}},
        {.name = "uninstall without a service exits 0",
         .arguments = "/CloseAllAndUninstallService",
         .pipeFailures = -1,
         .pipeWrites = {{LAUNCHER_PIPE, CLOSE_EVERYTHING}}},
        {.name = "switches are case-sensitive",
         .arguments = "/closeallanduninstallservice /DONOTRUN1",
         .becomeInstance = true},
        {.name = "second start shows config",
         .mutex = MutexResult::AlreadyExists,
         .pipeWrites = {{INSTANCE_PIPE, SHOW_CONFIG}}},
        {.name = "second start without a pipe",
         .mutex = MutexResult::AlreadyExists,
         .pipeFailures = -1,
         .exitCode = 1,
         .pipeWrites = {{INSTANCE_PIPE, SHOW_CONFIG}}},
        {.name = "second start with hideconfig",
         .arguments = "/hideconfig",
         .mutex = MutexResult::AlreadyExists},
        {.name = "mutex of another account counts as running",
         .mutex = MutexResult::AccessDenied,
         .pipeWrites = {{INSTANCE_PIPE, SHOW_CONFIG}}},
        {.name = "other mutex failure runs", .mutex = MutexResult::Failed, .becomeInstance = true},
        {.name = "SERVICEMODE is not matched", .arguments = "/SERVICEMODE", .becomeInstance = true},
        {.name = "servicemode with sid runs",
         .arguments = "/servicemode /sid=S-1-5-21-0-0-0-1000",
         .sid = SID,
         .becomeInstance = true,
         .serviceMode = true},
        {.name = "servicemode without sid hands over",
         .arguments = "/servicemode",
         .serviceMode = true,
         .pipeWrites = {{LAUNCHER_PIPE, OPEN_SESSION_1}}},
        {.name = "malformed sid counts as absent",
         .arguments = "/servicemode /sid=S-1-5\\..\\x",
         .sid = L"S-1-5\\..\\x",
         .serviceMode = true,
         .pipeWrites = {{LAUNCHER_PIPE, OPEN_SESSION_1}}},
        {.name = "servicemode ignores portable",
         .arguments = "/servicemode /portable /sid=S-1-5-18",
         .level = "non-elevated",
         .sid = L"S-1-5-18",
         .serviceMode = true,
         .messageBox = true},
        {.name = "service beside means service mode",
         .serviceBeside = true,
         .sid = SID,
         .becomeInstance = true,
         .serviceMode = true},
        {.name = "portable by name, any case",
         .level = "non-elevated",
         .exe = PORTABLE_EXE,
         .becomeInstance = true,
         .portableMode = true},
        {.name = "portable inside a longer word",
         .arguments = "/unportablex",
         .level = "non-elevated",
         .becomeInstance = true,
         .portableMode = true},
        {.name = "service and portable together hand over",
         .exe = PORTABLE_EXE,
         .serviceBeside = true,
         .serviceMode = true,
         .portableMode = true,
         .pipeWrites = {{LAUNCHER_PIPE, OPEN_SESSION_1}}},
        {.name = "not elevated shows the box", .level = "non-elevated", .messageBox = true},
        {.name = "not elevated at logon is silent",
         .arguments = "/startuprun",
         .level = "non-elevated"},
        {.name = "not elevated with hideconfig is silent",
         .arguments = "/hideconfig",
         .level = "non-elevated"},
        {.name = "bootstrap without elevation is ignored",
         .arguments = "/bootstrap /startuprun",
         .level = "non-elevated"},
    };
}

TEST(StartupGate, DecisionTable) {
    for (const auto& c : gateCases()) {
        // Each row gets a fresh fake, so calls and writes from one row never leak into the next.
        FakeStartupSystem system;
        system.level = c.level;
        system.mutex = c.mutex;
        system.pipeFailuresBeforeSuccess = c.pipeFailures;
        system.exe = c.exe;
        system.sid = c.sid;
        if (c.serviceBeside) {
            // Places the launcher service executable in the folder of exe, cut at its last
            // backslash, which turns on service mode.
            system.existing.push_back(c.exe.substr(0, c.exe.find_last_of(L'\\')) +
                                      L"\\CVN_LauncherService.exe");
        }
        const GateResult result = runStartupGate(c.arguments, system);
        // Tags any failure below with the row name.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(result.becomeInstance, c.becomeInstance);
        EXPECT_EQ(result.exitCode, c.exitCode);
        // The mode flags are compared only for rows that run or that expect a mode; the other rows
        // do not check them.
        if (c.becomeInstance || c.serviceMode || c.portableMode) {
            EXPECT_EQ(result.serviceMode, c.serviceMode);
            EXPECT_EQ(result.portableMode, c.portableMode);
        }
        EXPECT_EQ(system.called("messageBox"), c.messageBox);
        // When the pipe never opens, a row that writes may retry the write, so only the first
        // write is compared; in every other case the whole list must match.
        if (c.pipeFailures >= 0 || c.pipeWrites.empty()) {
            EXPECT_EQ(system.pipeWrites, c.pipeWrites);
        } else {
            ASSERT_FALSE(system.pipeWrites.empty());
            EXPECT_EQ(system.pipeWrites.front(), c.pipeWrites.front());
        }
        // No row may relaunch; only /bootstrap with its slash does.
        EXPECT_FALSE(system.called("createProcess"));
    }
}

TEST(StartupGate, BootstrapRelaunchesWithoutTheSwitch) {
    FakeStartupSystem system;
    // Removing "/bootstrap" keeps the spaces on both sides, so "/startuprun /bootstrap
    // /hideconfig" relaunches with three spaces before /hideconfig, behind the quoted exe path,
    // after a single 50 ms pause.
    const GateResult result = runStartupGate("/startuprun /bootstrap  /hideconfig", system);
    EXPECT_FALSE(result.becomeInstance);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(system.launchedCommandLine,
              L"\"C:\\Program Files\\Corvane\\Corvane.exe\" /startuprun   /hideconfig");
    EXPECT_EQ(system.sleeps, std::vector<uint32_t>{50});
    // The relaunch comes before everything else: no mutex, no common controls.
    EXPECT_EQ(system.calls, std::vector<std::string>{"createProcess"});
}

TEST(StartupGate, BootstrapWithoutItsSlashExitsOne) {
    FakeStartupSystem system;
    // Without its slash the switch does not relaunch, and the gate exits with 1.
    const GateResult result = runStartupGate("-bootstrap", system);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_FALSE(system.called("createProcess"));
}

TEST(StartupGate, DeleteConfigFileUsesTheProcessFolderAndCombinesWithUninstall) {
    FakeStartupSystem system;
    system.sid = SID;  // not read yet at this step
    // Config deletion runs after common controls and DPI setup but before the mutex; the uninstall
    // switch still sends its one pipe message, and the sid is not consulted.
    const GateResult result =
        runStartupGate("/deleteconfigfile /CloseAllAndUninstallService /sid=" +
                           std::string(SID.begin(), SID.end()),
                       system);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_FALSE(result.becomeInstance);
    const std::vector<std::string> expected = {
        "commonControls", "dpi", "removeFile C:\\users\\ann\\AppData\\Roaming\\Corvane\\CONFIG.ini",
        "removeFolder C:\\users\\ann\\AppData\\Roaming\\Corvane"};
    EXPECT_EQ(system.calls, expected);  // no mutex: maintenance jobs come first
    EXPECT_EQ(system.pipeWrites.size(), 1u);
}

TEST(StartupGate, DeleteConfigFileWithoutRoamingFolderIsRelative) {
    FakeStartupSystem system;
    // An empty roaming folder leaves the file path relative.
    system.roaming.clear();
    runStartupGate("/deleteconfigfile", system);
    EXPECT_TRUE(system.called("removeFile Corvane\\CONFIG.ini"));
}

TEST(StartupGate, LauncherHandOverTriesTenTimesASecondApart) {
    FakeStartupSystem system;
    // If the pipe never opens, the handover writes 10 times, pauses 1000 ms after each failure and
    // exits with 1.
    system.pipeFailuresBeforeSuccess = -1;
    const GateResult result = runStartupGate("/servicemode", system);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(system.pipeWrites.size(), 10u);
    EXPECT_EQ(system.sleeps, std::vector<uint32_t>(10, 1000));

    FakeStartupSystem third;
    // Two failures give three writes and two pauses, and the message carries the session id 7.
    third.pipeFailuresBeforeSuccess = 2;
    third.session = 7;
    EXPECT_EQ(runStartupGate("/servicemode", third).exitCode, 0);
    EXPECT_EQ(third.pipeWrites.size(), 3u);
    EXPECT_EQ(third.pipeWrites.back().second, std::string("opensession_7\0", 14));
    EXPECT_EQ(third.sleeps.size(), 2u);
}

// The second start holds the foreground the user gave it; the running instance it hands over to
// gets it, so the configuration window comes in front. The launcher service shows no window.
TEST(StartupGate, OnlyTheRunningInstanceMayComeForward) {
    FakeStartupSystem second;
    second.mutex = MutexResult::AlreadyExists;
    // Only the write to the instance pipe asks that the server may come forward; the handover and
    // uninstall writes do not.
    runStartupGate("", second);
    EXPECT_EQ(second.pipesWhoseServerMayComeForward, std::vector<std::wstring>{INSTANCE_PIPE});

    FakeStartupSystem handOver;
    runStartupGate("/servicemode", handOver);
    FakeStartupSystem uninstall;
    runStartupGate("/CloseAllAndUninstallService", uninstall);
    EXPECT_TRUE(handOver.pipesWhoseServerMayComeForward.empty());
    EXPECT_TRUE(uninstall.pipesWhoseServerMayComeForward.empty());
}

// Without a session id nothing is written: a second start still exits 0, while service mode exits
// 1.
TEST(StartupGate, MissingSessionId) {
    FakeStartupSystem running;
    running.mutex = MutexResult::AlreadyExists;
    running.hasSession = false;
    EXPECT_EQ(runStartupGate("", running).exitCode, 0);
    EXPECT_TRUE(running.pipeWrites.empty());

    FakeStartupSystem service;
    service.hasSession = false;
    EXPECT_EQ(runStartupGate("/servicemode", service).exitCode, 1);
    EXPECT_TRUE(service.pipeWrites.empty());
}

TEST(StartupGate, RunningInstanceGetsTheCheckedSid) {
    FakeStartupSystem system;
    system.sid = SID;
    // The sid in the result comes from userSidFromCommandLine, not from the raw argument text, and
    // the privilege level is passed through.
    const GateResult result = runStartupGate("/sid=whatever", system);
    EXPECT_TRUE(result.becomeInstance);
    EXPECT_EQ(result.userSid, SID);
    EXPECT_EQ(result.privilegeLevel, "elevated");
}

TEST(StartupGate, AdministratorMessageHasFourParagraphs) {
    const std::string text = administratorMessageText();
    // rfind at position 0 checks that the text starts with the first paragraph.
    EXPECT_EQ(text.rfind("You are attempting to start Corvane without Administrator privileges. "
                         "This program must run as Administrator.\n\n",
                         0),
              0u);
    EXPECT_NE(text.find("\n\nAlternatively, you can run Corvane with limited functionality by "
                        "downloading the portable version.\n\nCorvane will exit now."),
              std::string::npos);
    EXPECT_STREQ(ADMINISTRATOR_MESSAGE_TITLE, "Corvane - Administrator Privileges Required");
}

}  // namespace
