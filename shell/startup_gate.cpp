// The start-up gate's steps, in the order they must run; see startup_gate.h.
#include "shell/startup_gate.h"

#include <cwctype>

#include "support/product_site.h"
#include "support/user_identity.h"

// The session id is appended to this prefix, so each session has its own instance pipe.
const wchar_t* const INSTANCE_PIPE_PREFIX = L"\\\\.\\pipe\\CorvanePipe";
const wchar_t* const LAUNCHER_PIPE_NAME = L"\\\\.\\pipe\\CorvaneLauncherPipe";
const char* const ADMINISTRATOR_MESSAGE_TITLE = "Corvane - Administrator Privileges Required";

namespace {

// Lowercase with a leading slash; relaunchWithoutBootstrap matches it case-sensitively.
const std::wstring BOOTSTRAP_SWITCH = L"/bootstrap";
const std::wstring SERVICE_EXECUTABLE = L"CVN_LauncherService.exe";
const std::wstring PORTABLE_SUFFIX = L"portable.exe";
// With a one-second sleep after each failed write, the launcher is tried for about ten seconds in
// all.
constexpr int LAUNCHER_ATTEMPTS = 10;

// A plain case-sensitive substring search: a word counts wherever it appears in the command line,
// even inside another word.
bool has(const std::string& text, const char* word) {
    return text.find(word) != std::string::npos;
}

// Either slash counts: "C:\a\b.exe" gives "C:\a"; a path without one gives an empty folder.
std::wstring folderOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? L"" : path.substr(0, slash);
}

std::wstring fileNameOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    // "C:\a\b.exe" gives "b.exe"; a path without a slash is returned whole.
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// Compares character by character after towlower, so "CVNPortable.EXE" ends with "portable.exe".
bool endsWithIgnoringCase(const std::wstring& text, const std::wstring& suffix) {
    if (text.size() < suffix.size()) {
        return false;
    }
    const size_t offset = text.size() - suffix.size();
    for (size_t i = 0; i < suffix.size(); ++i) {
        if (std::towlower(text[offset + i]) != std::towlower(suffix[i])) {
            return false;
        }
    }
    return true;
}

// Every pipe message carries a terminating NUL: "ShowConfig" is sent as 11 bytes.
std::string withNul(const std::string& text) {
    return text + std::string(1, '\0');
}

// Only the exit code is set; every other field keeps GateResult's defaults, becomeInstance
// included.
GateResult exitWith(int code) {
    GateResult result;
    result.exitCode = code;
    return result;
}

// An elevated start with "/bootstrap" starts itself again without it, then exits.
int relaunchWithoutBootstrap(const std::string& arguments, StartupSystem& system) {
    const std::wstring executable = system.executablePath();
    std::wstring rest = system.toWide(arguments);
    // Gate detection accepts "bootstrap" anywhere, but only the exact "/bootstrap" is removed
    // here; without it the start exits with 1 and nothing is launched.
    const size_t position = rest.find(BOOTSTRAP_SWITCH);
    if (position == std::wstring::npos) {
        return 1;
    }
    // Only the first occurrence is removed, and the spaces around it stay in the rest.
    rest.erase(position, BOOTSTRAP_SWITCH.size());
    const std::wstring commandLine = L"\"" + executable + L"\" " + rest;
    // The process is started in the executable's own folder; its result is not checked.
    system.createProcess(executable, commandLine, folderOf(executable));
    // A 50 ms pause comes before this start exits with 0.
    system.sleepMs(50);
    return 0;
}

void deleteConfigFile(StartupSystem& system) {
    const std::wstring roaming = system.roamingAppData();
    // With an empty roaming folder the path becomes the relative "Corvane" folder.
    const std::wstring folder = roaming.empty() ? L"Corvane" : roaming + L"\\Corvane";
    system.removeFile(folder + L"\\CONFIG.ini");
    system.removeFolderIfEmpty(folder);
}

// Another instance runs in this session: ask it to show its configuration window.
int handOverToRunningInstance(const std::string& arguments, StartupSystem& system) {
    // A start that asks to hide the configuration window sends nothing and exits with 0.
    if (has(arguments, "hideconfig")) {
        return 0;
    }
    uint32_t session = 0;
    if (!system.ownSessionId(session)) {
        // Without a session id there is no pipe name, so the start exits quietly with 0.
        return 0;
    }
    const std::wstring pipe = INSTANCE_PIPE_PREFIX + std::to_wstring(session);
    // The window it shows must come in front of the others, as this start's own would.
    return system.writeToPipe(pipe, withNul("ShowConfig"), true) ? 0 : 1;
}

// Service mode without a user: ask the launcher service to start the program in this session.
int handOverToLauncher(StartupSystem& system) {
    uint32_t session = 0;
    if (!system.ownSessionId(session)) {
        // Without a session id the launcher cannot be told where to start, so the exit code is 1.
        return 1;
    }
    const std::string request = withNul("opensession_" + std::to_string(session));
    for (int attempt = 0; attempt < LAUNCHER_ATTEMPTS; ++attempt) {
        if (system.writeToPipe(LAUNCHER_PIPE_NAME, request, false)) {
            return 0;
        }
        system.sleepMs(1000);
    }
    return 1;
}

void detectModes(const std::string& arguments, StartupSystem& system, GateResult& result) {
    // A "servicemode" argument returns before portable detection, so portableMode keeps its
    // default.
    if (has(arguments, "servicemode")) {
        result.serviceMode = true;
        return;
    }
    const std::wstring executable = system.executablePath();
    // Otherwise service mode means the service executable sits beside this program.
    result.serviceMode = system.entryExists(folderOf(executable) + L"\\" + SERVICE_EXECUTABLE);
    result.portableMode =
        has(arguments, "portable") || endsWithIgnoringCase(fileNameOf(executable), PORTABLE_SUFFIX);
}

}  // namespace

std::string administratorMessageText() {
    return std::string(
               "You are attempting to start Corvane without Administrator privileges. "
               "This program must run as Administrator.\n\n"
               "To install Corvane for an account without Administrator privileges, "
               "download the enterprise installer from ") +
           PRODUCT_WEB_SITE +
           "/download/.\n\n"
           "Alternatively, you can run Corvane with limited functionality by downloading the "
           "portable version.\n\n"
           "Corvane will exit now.";
}

GateResult runStartupGate(const std::string& arguments, StartupSystem& system) {
    const std::string privilegeLevel = system.privilegeLevel();
    // Only a start whose privilege level is anything but exactly "non-elevated" relaunches; a
    // non-elevated one carries on with the switch still in its arguments.
    if (has(arguments, "bootstrap") && privilegeLevel != "non-elevated") {
        return exitWith(relaunchWithoutBootstrap(arguments, system));
    }
    // Reached only past the relaunch check, so the relaunching start sets up neither controls nor
    // DPI.
    system.initCommonControls();
    system.setUpDpiAwareness();
    if (has(arguments, "deleteconfigfile")) {
        deleteConfigFile(system);
    }
    if (has(arguments, "CloseAllAndUninstallService")) {
        system.writeToPipe(LAUNCHER_PIPE_NAME, withNul("CloseEverything"), false);
    }
    // Each of the three maintenance words ends the start with 0 once its own action has run;
    // "donotrun1" has no action of its own.
    if (has(arguments, "deleteconfigfile") || has(arguments, "CloseAllAndUninstallService") ||
        has(arguments, "donotrun1")) {
        return exitWith(0);
    }

    // A mutex made by an instance with other rights (the service's) cannot be opened: it runs.
    const MutexResult mutex = system.createInstanceMutex();
    // Any other mutex result lets this start go on toward becoming the instance.
    if (mutex == MutexResult::AlreadyExists || mutex == MutexResult::AccessDenied) {
        return exitWith(handOverToRunningInstance(arguments, system));
    }

    GateResult result;
    result.privilegeLevel = privilegeLevel;
    // The SID goes into registry paths: anything but a well-formed SID counts as absent.
    result.userSid = system.userSidFromCommandLine();
    if (!isWellFormedSid(result.userSid)) {
        result.userSid.clear();
    }
    detectModes(arguments, system, result);

    // Service mode without a user: the launcher's result becomes the exit code and becomeInstance
    // stays false.
    if (result.serviceMode && result.userSid.empty()) {
        result.exitCode = handOverToLauncher(system);
        return result;
    }
    // A non-portable start without elevation exits with 0, showing the message unless it came from
    // "startuprun" or "hideconfig".
    if (!result.portableMode && privilegeLevel == "non-elevated") {
        if (!has(arguments, "startuprun") && !has(arguments, "hideconfig")) {
            system.showAdministratorMessage();
        }
        result.exitCode = 0;
        return result;
    }
    // Reached only when none of the checks above ended the start.
    result.becomeInstance = true;
    return result;
}
