/*
 * Tests runStartupGate, which reads the command line, asks a StartupSystem about privilege level,
 * executable path, instance mutex, session id, sid and files, and returns whether to become the
 * running instance, the exit code and the mode flags. FakeStartupSystem scripts every answer and
 * records calls, pipe writes and sleeps in order, so tests check both the decision and its side
 * effects. A table covers switches, mutex results, elevation and service or portable detection.
 * Separate tests cover the bootstrap relaunch, config deletion, launcher retries, missing session
 * ids, the passed-through sid and the administrator message.
 */
#include "engine/startup_gate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A scripted system that records every call the gate makes.
class FakeStartupSystem : public StartupSystem {
  public:
    // The cases use only "elevated" and "non-elevated".
    std::string level = "elevated";
    // Its folder must match the working folder createProcess checks, and the service-beside rows
    // derive the service path from it.
    std::wstring exe = L"C:\\Program Files\\Corvane\\Corvane.exe";
    // entryExists answers by exact, case-sensitive string match against this list.
    std::vector<std::wstring> existing;  // entries that exist on disk
    MutexResult mutex = MutexResult::Created;
    bool hasSession = true;
    // Copied into the launcher message, so session 7 gives "opensession_7".
    uint32_t session = 1;
    std::wstring sid;
    int pipeFailuresBeforeSuccess = 0;  // -1: the pipe never opens
    std::wstring roaming = L"C:\\users\\ann\\AppData\\Roaming";

    // Names of recorded calls in order; file calls carry their narrowed path, while sleeps and
    // pipe writes go to their own vectors and plain queries are not recorded.
    std::vector<std::string> calls;
    std::vector<std::pair<std::wstring, std::string>> pipeWrites;
    std::vector<uint32_t> sleeps;
    std::wstring launchedCommandLine;

    std::string privilegeLevel() override { return level; }
    std::wstring executablePath() override { return exe; }
    // Widens by copying each char into a wchar_t, which round-trips the ASCII text the tests pass.
    std::wstring toWide(const std::string& text) override {
        return std::wstring(text.begin(), text.end());
    }
    // Records the launch without starting anything, and checks that the application is the
    // executable and the working folder is its folder.
    void createProcess(const std::wstring& application, const std::wstring& commandLine,
                       const std::wstring& folder) override {
        calls.push_back("createProcess");
        EXPECT_EQ(application, exe);
        EXPECT_EQ(folder, L"C:\\Program Files\\Corvane");
        launchedCommandLine = commandLine;
    }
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
    bool writeToPipe(const std::wstring& pipeName, const std::string& bytes) override {
        pipeWrites.emplace_back(pipeName, bytes);
        if (pipeFailuresBeforeSuccess < 0) {
            return false;
        }
        // Post-decrement: with 2, the first two calls see 2 and 1 and fail, the third sees 0 and
        // succeeds; the value is then -1, so any later write fails at the check above.
        return pipeFailuresBeforeSuccess-- <= 0;
    }
    MutexResult createInstanceMutex() override {
        calls.push_back("mutex");
        return mutex;
    }
    bool ownSessionId(uint32_t& id) override {
        // id is written even when failure is reported; hasSession alone decides the result.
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

    // Truncates each wchar_t to a char, which round-trips the ASCII paths used here.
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
// Each message includes its terminating NUL, hence the explicit lengths: "ShowConfig" is 10
// characters plus the NUL, 11.
const std::string SHOW_CONFIG("ShowConfig\0", 11);
const std::string CLOSE_EVERYTHING("CloseEverything\0", 16);
// 13 characters plus the NUL gives 14; the number after the underscore is the session id the fake
// reports.
const std::string OPEN_SESSION_1("opensession_1\0", 14);

// One row of the decision table: inputs for the fake first, then what the result, the message box
// and the pipe writes must be.
struct GateCase {
    const char* name;
    std::string arguments;
    std::string level;
    MutexResult mutex;
    int pipeFailures;  // before the pipe opens; -1 never
    std::wstring exe;
    // When true, CVN_LauncherService.exe in the executable's folder is added to the fake's
    // existing entries.
    bool serviceBeside;
    // What userSidFromCommandLine returns, whatever the arguments string holds.
    std::wstring sid;
    // expectations
    bool becomeInstance;
    int exitCode;
    bool serviceMode;
    bool portableMode;
    bool messageBox;
    // Expected pipe writes in order; rows whose pipe never opens compare only the first.
    std::vector<std::pair<std::wstring, std::string>> pipeWrites;
};

const std::wstring EXE = L"C:\\Program Files\\Corvane\\Corvane.exe";
const std::wstring PORTABLE_EXE = L"C:\\Tools\\CorvanePORTABLE.EXE";
const std::wstring SID = L"S-1-5-21-0-0-0-1000";

// Row fields follow GateCase: name, arguments, level, mutex, pipe failures, exe, service beside,
// sid, then becomeInstance, exitCode, serviceMode, portableMode, message box and pipe writes.
std::vector<GateCase> gateCases() {
    // Switch rows: "/donotrun1" exits 0 at once, matching is case-sensitive so the upper- and
    // lower-cased variants are ignored, and "/SERVICEMODE" does not turn service mode on.
    const auto created = MutexResult::Created;
    // Mutex rows: AlreadyExists and AccessDenied both send ShowConfig to the running instance and
    // exit, exiting 1 if the pipe never opens, while "/hideconfig" skips the message and Failed
    // lets this process run.
    const auto exists = MutexResult::AlreadyExists;
    // Mode rows: service mode runs only with a sid that passes the check and otherwise hands over
    // to the launcher; "portable" matches in the file name in any case or inside a longer switch;
    // a non-elevated start shows the box unless started with "/startuprun" or "/hideconfig".
    return {
        {"plain start",
         "",
         "elevated",
         created,
         0,
         EXE,
         false,
         L"",
         true,
         0,
         false,
         false,
         false,
         {}},
        {"donotrun1 exits",
         "/donotrun1",
         "elevated",
         created,
         0,
         EXE,
         false,
         L"",
         false,
         0,
         false,
         false,
         false,
         {}},
        {"uninstall closes everything",
         "/CloseAllAndUninstallService",
         "elevated",
         created,
         0,
         EXE,
         false,
         L"",
         false,
         0,
         false,
         false,
         false,
         {{LAUNCHER_PIPE, CLOSE_EVERYTHING}}},
        {"uninstall without a service exits 0",
         "/CloseAllAndUninstallService",
         "elevated",
         created,
         -1,
         EXE,
         false,
         L"",
         false,
         0,
         false,
         false,
         false,
         {{LAUNCHER_PIPE, CLOSE_EVERYTHING}}},
        {"switches are case-sensitive",
         "/closeallanduninstallservice /DONOTRUN1",
         "elevated",
         created,
         0,
         EXE,
         false,
         L"",
         true,
         0,
         false,
         false,
         false,
         {}},
        {"second start shows config",
         "",
         "elevated",
         exists,
         0,
         EXE,
         false,
         L"",
         false,
         0,
         false,
         false,
         false,
         {{INSTANCE_PIPE, SHOW_CONFIG}}},
        {"second start without a pipe",
         "",
         "elevated",
         exists,
         -1,
         EXE,
         false,
         L"",
         false,
         1,
         false,
         false,
         false,
         {{INSTANCE_PIPE, SHOW_CONFIG}}},
        {"second start with hideconfig",
         "/hideconfig",
         "elevated",
         exists,
         0,
         EXE,
         false,
         L"",
         false,
         0,
         false,
         false,
         false,
         {}},
        {"mutex of another account counts as running",
         "",
         "elevated",
         MutexResult::AccessDenied,
         0,
         EXE,
         false,
         L"",
         false,
         0,
         false,
         false,
         false,
         {{INSTANCE_PIPE, SHOW_CONFIG}}},
        {"other mutex failure runs",
         "",
         "elevated",
         MutexResult::Failed,
         0,
         EXE,
         false,
         L"",
         true,
         0,
         false,
         false,
         false,
         {}},
        {"SERVICEMODE is not matched",
         "/SERVICEMODE",
         "elevated",
         created,
         0,
         EXE,
         false,
         L"",
         true,
         0,
         false,
         false,
         false,
         {}},
        {"servicemode with sid runs",
         "/servicemode /sid=S-1-5-21-0-0-0-1000",
         "elevated",
         created,
         0,
         EXE,
         false,
         SID,
         true,
         0,
         true,
         false,
         false,
         {}},
        {"servicemode without sid hands over",
         "/servicemode",
         "elevated",
         created,
         0,
         EXE,
         false,
         L"",
         false,
         0,
         true,
         false,
         false,
         {{LAUNCHER_PIPE, OPEN_SESSION_1}}},
        {"malformed sid counts as absent",
         "/servicemode /sid=S-1-5\\..\\x",
         "elevated",
         created,
         0,
         EXE,
         false,
         L"S-1-5\\..\\x",
         false,
         0,
         true,
         false,
         false,
         {{LAUNCHER_PIPE, OPEN_SESSION_1}}},
        {"servicemode ignores portable",
         "/servicemode /portable /sid=S-1-5-18",
         "non-elevated",
         created,
         0,
         EXE,
         false,
         L"S-1-5-18",
         false,
         0,
         true,
         false,
         true,
         {}},
        {"service beside means service mode",
         "",
         "elevated",
         created,
         0,
         EXE,
         true,
         SID,
         true,
         0,
         true,
         false,
         false,
         {}},
        {"portable by name, any case",
         "",
         "non-elevated",
         created,
         0,
         PORTABLE_EXE,
         false,
         L"",
         true,
         0,
         false,
         true,
         false,
         {}},
        {"portable inside a longer word",
         "/unportablex",
         "non-elevated",
         created,
         0,
         EXE,
         false,
         L"",
         true,
         0,
         false,
         true,
         false,
         {}},
        {"service and portable together hand over",
         "",
         "elevated",
         created,
         0,
         PORTABLE_EXE,
         true,
         L"",
         false,
         0,
         true,
         true,
         false,
         {{LAUNCHER_PIPE, OPEN_SESSION_1}}},
        {"not elevated shows the box",
         "",
         "non-elevated",
         created,
         0,
         EXE,
         false,
         L"",
         false,
         0,
         false,
         false,
         true,
         {}},
        {"not elevated at logon is silent",
         "/startuprun",
         "non-elevated",
         created,
         0,
         EXE,
         false,
         L"",
         false,
         0,
         false,
         false,
         false,
         {}},
        {"not elevated with hideconfig is silent",
         "/hideconfig",
         "non-elevated",
         created,
         0,
         EXE,
         false,
         L"",
         false,
         0,
         false,
         false,
         false,
         {}},
        {"bootstrap without elevation is ignored",
         "/bootstrap /startuprun",
         "non-elevated",
         created,
         0,
         EXE,
         false,
         L"",
         false,
         0,
         false,
         false,
         false,
         {}},
    };
}

TEST(StartupGate, DecisionTable) {
    for (const auto& c : gateCases()) {
        FakeStartupSystem system;
        system.level = c.level;
        system.mutex = c.mutex;
        system.pipeFailuresBeforeSuccess = c.pipeFailures;
        system.exe = c.exe;
        system.sid = c.sid;
        // The service file is put in the executable's folder, cut at its last backslash.
        if (c.serviceBeside) {
            system.existing.push_back(c.exe.substr(0, c.exe.find_last_of(L'\\')) +
                                      L"\\CVN_LauncherService.exe");
        }
        const GateResult result = runStartupGate(c.arguments, system);
        // SCOPED_TRACE is declared after the run but before the checks, so every failure below is
        // labelled with the row's name.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(result.becomeInstance, c.becomeInstance);
        EXPECT_EQ(result.exitCode, c.exitCode);
        // For rows that neither run nor expect a mode, the mode flags are left unchecked.
        if (c.becomeInstance || c.serviceMode || c.portableMode) {
            EXPECT_EQ(result.serviceMode, c.serviceMode);
            EXPECT_EQ(result.portableMode, c.portableMode);
        }
        EXPECT_EQ(system.called("messageBox"), c.messageBox);
        // Rows whose pipe never opens may see retries, so only their first write is compared;
        // every other row must match the writes exactly.
        if (c.pipeFailures >= 0 || c.pipeWrites.empty()) {
            EXPECT_EQ(system.pipeWrites, c.pipeWrites);
        } else {
            ASSERT_FALSE(system.pipeWrites.empty());
            EXPECT_EQ(system.pipeWrites.front(), c.pipeWrites.front());
        }
        // No row may relaunch the program; only the bootstrap test below expects createProcess.
        EXPECT_FALSE(system.called("createProcess"));
    }
}

TEST(StartupGate, BootstrapRelaunchesWithoutTheSwitch) {
    FakeStartupSystem system;
    const GateResult result = runStartupGate("/startuprun /bootstrap  /hideconfig", system);
    EXPECT_FALSE(result.becomeInstance);
    EXPECT_EQ(result.exitCode, 0);
    // Only the switch text is cut out: the space before it and the two after it stay, giving three
    // spaces, after the quoted executable path.
    EXPECT_EQ(system.launchedCommandLine,
              L"\"C:\\Program Files\\Corvane\\Corvane.exe\" /startuprun   /hideconfig");
    // A single 50 ms pause, recorded through sleepMs.
    EXPECT_EQ(system.sleeps, std::vector<uint32_t>{50});
    // The relaunch comes before everything else: no mutex, no common controls.
    EXPECT_EQ(system.calls, std::vector<std::string>{"createProcess"});
}

TEST(StartupGate, BootstrapWithoutItsSlashExitsOne) {
    FakeStartupSystem system;
    // "-bootstrap" without its slash is not taken as the switch, and the gate exits 1 without
    // relaunching.
    const GateResult result = runStartupGate("-bootstrap", system);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_FALSE(system.called("createProcess"));
}

TEST(StartupGate, DeleteConfigFileUsesTheProcessFolderAndCombinesWithUninstall) {
    FakeStartupSystem system;
    system.sid = SID;  // not read yet at this step
    const GateResult result =
        runStartupGate("/deleteconfigfile /CloseAllAndUninstallService /sid=" +
                           std::string(SID.begin(), SID.end()),
                       system);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_FALSE(result.becomeInstance);
    // Common controls and DPI setup come first, then CONFIG.ini in the product folder under the
    // roaming folder, then that folder if it is empty.
    const std::vector<std::string> expected = {
        "commonControls", "dpi", "removeFile C:\\users\\ann\\AppData\\Roaming\\Corvane\\CONFIG.ini",
        "removeFolder C:\\users\\ann\\AppData\\Roaming\\Corvane"};
    EXPECT_EQ(system.calls, expected);  // no mutex: maintenance jobs come first
    // The uninstall switch on the same command line still sends its one launcher message.
    EXPECT_EQ(system.pipeWrites.size(), 1u);
}

TEST(StartupGate, DeleteConfigFileWithoutRoamingFolderIsRelative) {
    FakeStartupSystem system;
    // With an empty roaming path the config path has no leading folder or separator.
    system.roaming.clear();
    runStartupGate("/deleteconfigfile", system);
    EXPECT_TRUE(system.called("removeFile Corvane\\CONFIG.ini"));
}

TEST(StartupGate, LauncherHandOverTriesTenTimesASecondApart) {
    FakeStartupSystem system;
    system.pipeFailuresBeforeSuccess = -1;
    const GateResult result = runStartupGate("/servicemode", system);
    EXPECT_EQ(result.exitCode, 1);
    // Ten attempts in all before the gate gives up with exit code 1.
    EXPECT_EQ(system.pipeWrites.size(), 10u);
    // Each failed attempt is followed by a 1000 ms sleep, including the last.
    EXPECT_EQ(system.sleeps, std::vector<uint32_t>(10, 1000));

    FakeStartupSystem third;
    // Two failures then success: three writes but only two sleeps, so no sleep follows the
    // successful write.
    third.pipeFailuresBeforeSuccess = 2;
    third.session = 7;
    EXPECT_EQ(runStartupGate("/servicemode", third).exitCode, 0);
    EXPECT_EQ(third.pipeWrites.size(), 3u);
    EXPECT_EQ(third.pipeWrites.back().second, std::string("opensession_7\0", 14));
    EXPECT_EQ(third.sleeps.size(), 2u);
}

TEST(StartupGate, MissingSessionId) {
    FakeStartupSystem running;
    running.mutex = MutexResult::AlreadyExists;
    running.hasSession = false;
    // With no session id, a second start exits 0 and writes nothing to any pipe.
    EXPECT_EQ(runStartupGate("", running).exitCode, 0);
    EXPECT_TRUE(running.pipeWrites.empty());

    FakeStartupSystem service;
    service.hasSession = false;
    // Service mode without a session id exits 1 without any launcher write.
    EXPECT_EQ(runStartupGate("/servicemode", service).exitCode, 1);
    EXPECT_TRUE(service.pipeWrites.empty());
}

TEST(StartupGate, RunningInstanceGetsTheCheckedSid) {
    FakeStartupSystem system;
    system.sid = SID;
    // The result takes the sid from userSidFromCommandLine, not the literal text after "/sid=".
    const GateResult result = runStartupGate("/sid=whatever", system);
    EXPECT_TRUE(result.becomeInstance);
    EXPECT_EQ(result.userSid, SID);
    // The privilege level reported by the fake is passed through unchanged.
    EXPECT_EQ(result.privilegeLevel, "elevated");
}

TEST(StartupGate, AdministratorMessageHasFourParagraphs) {
    const std::string text = administratorMessageText();
    // rfind starting at position 0 can only match at the start, so this checks that the text opens
    // with the first paragraph.
    EXPECT_EQ(text.rfind("You are attempting to start Corvane without Administrator privileges. "
                         "This program must run as Administrator.\n\n",
                         0),
              0u);
    // The last two paragraphs must appear in this order, separated by a blank line.
    EXPECT_NE(text.find("\n\nAlternatively, you can run Corvane with limited functionality by "
                        "downloading the portable version.\n\nCorvane will exit now."),
              std::string::npos);
    EXPECT_STREQ(ADMINISTRATOR_MESSAGE_TITLE, "Corvane - Administrator Privileges Required");
}

}  // namespace
