// The start-up gate's system calls on Windows. Main thread, before any other thread exists.
#include "shell/startup_system_win32.h"

#include <windows.h>
#include <commctrl.h>

#include "state/corvane.h"
#include "support/pipe_serving_win32.h"
#include "support/utils.h"

namespace {
using SetProcessDpiAwarenessFn = HRESULT(WINAPI*)(int);
// Passed as the int argument of SetProcessDpiAwareness, which is reached through a pointer looked
// up at run time rather than through a linked import.
constexpr int PROCESS_PER_MONITOR_DPI_AWARE_VALUE = 2;
}  // namespace

std::string Win32StartupSystem::privilegeLevel() {
    return GetProcessPrivilegeLevel();
}

std::wstring Win32StartupSystem::executablePath() {
    return GetExecutablePath();
}

std::wstring Win32StartupSystem::toWide(const std::string& text) {
    return ToWideString(text);
}

void Win32StartupSystem::createProcess(const std::wstring& application,
                                       const std::wstring& commandLine,
                                       const std::wstring& folder) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into its command-line buffer, so it gets a private, writable copy
    // instead of the caller's string.
    std::wstring mutableCommandLine = commandLine;
    // An empty folder passes nullptr, so the child starts in this process's current folder; no
    // handles are inherited and no creation flags are set.
    if (CreateProcessW(application.c_str(), &mutableCommandLine[0], nullptr, nullptr, FALSE, 0,
                       nullptr, folder.empty() ? nullptr : folder.c_str(), &startup, &process)) {
        // Both handles are closed at once because nothing here waits for or watches the child;
        // closing them does not end it.
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}

void Win32StartupSystem::sleepMs(uint32_t ms) {
    Sleep(ms);
}

void Win32StartupSystem::initCommonControls() {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    // Registers the common and standard window classes the program's windows may use; the result
    // is not checked.
    controls.dwICC = ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES;
    InitCommonControlsEx(&controls);
}

void Win32StartupSystem::setUpDpiAwareness() {
    HMODULE shcore = LoadLibraryA("Shcore.dll");  // kept loaded for the process's life
    // Without Shcore.dll the process keeps its DPI mode, and getDpiForMonitorFn keeps its old
    // value, null by default, because the lookup below is skipped.
    if (shcore == nullptr) {
        return;
    }
    auto setAwareness = reinterpret_cast<SetProcessDpiAwarenessFn>(
        reinterpret_cast<void*>(GetProcAddress(shcore, "SetProcessDpiAwareness")));
    // Where the manifest already made the process per-monitor aware (version 2), this call is
    // refused and changes nothing.
    if (setAwareness != nullptr) {
        setAwareness(PROCESS_PER_MONITOR_DPI_AWARE_VALUE);
    }
    // This stays null where the library lacks the export, so callers of getDpiForMonitorFn must
    // check it before calling.
    Corvane::Instance()->getDpiForMonitorFn = reinterpret_cast<GetDpiForMonitorFn>(
        reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
}

std::wstring Win32StartupSystem::roamingAppData() {
    const Corvane* program = Corvane::Instance();
    // Reads userSid and serviceMode from the program object, so the folder depends on whatever
    // those fields hold at the moment of the call.
    return GetRoamingAppData(program->userSid, program->serviceMode);
}

void Win32StartupSystem::removeFile(const std::wstring& path) {
    DeleteFileW(path.c_str());
}

void Win32StartupSystem::removeFolderIfEmpty(const std::wstring& path) {
    RemoveDirectoryW(path.c_str());  // fails, harmlessly, while anything is left in it
}

bool Win32StartupSystem::writeToPipe(const std::wstring& pipeName, const std::string& bytes,
                                     bool serverMayComeForward) {
    // The byte count is narrowed to DWORD for the single write the pipe helper makes.
    return writeToPipeAsClient(pipeName.c_str(), bytes.data(), static_cast<DWORD>(bytes.size()),
                               serverMayComeForward);
}

MutexResult Win32StartupSystem::createInstanceMutex() {
    // The handle is not kept: the mutex stays owned until this process ends.
    HANDLE mutex = CreateMutexA(nullptr, TRUE, "com_larkspur_corvane");
    // The error is read before the handle is tested because an existing mutex comes back as a
    // valid handle with ERROR_ALREADY_EXISTS set.
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS) {
        return MutexResult::AlreadyExists;
    }
    if (mutex == nullptr) {
        // A null handle with ERROR_ACCESS_DENIED means the name exists but this process may not
        // open it; every other null result is Failed.
        return error == ERROR_ACCESS_DENIED ? MutexResult::AccessDenied : MutexResult::Failed;
    }
    return MutexResult::Created;
}

bool Win32StartupSystem::ownSessionId(uint32_t& sessionId) {
    DWORD session = 0;
    // On failure the caller's sessionId is left untouched and false is returned.
    if (!ProcessIdToSessionId(GetCurrentProcessId(), &session)) {
        return false;
    }
    sessionId = session;
    return true;
}

std::wstring Win32StartupSystem::userSidFromCommandLine() {
    return GetUserSidFromCommandLine();
}

bool Win32StartupSystem::entryExists(const std::wstring& path) {
    // Any entry counts, file or folder, and an entry whose attributes cannot be read counts as
    // absent.
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void Win32StartupSystem::showAdministratorMessage() {
    // The text and title are the gate's own, so this box shows the same warning on any host that
    // uses them.
    MessageBoxA(nullptr, administratorMessageText().c_str(), ADMINISTRATOR_MESSAGE_TITLE,
                MB_OK | MB_ICONWARNING);
}
