// The start-up gate: from the argument text, the privilege level, what lies beside the
// executable and whether an instance already runs in this session, decides what the process
// does. Every system call comes through StartupSystem, so the whole gate runs on any host.
#pragma once

#include <cstdint>
#include <string>

enum class MutexResult { Created, AlreadyExists, AccessDenied, Failed };

class StartupSystem {
  public:
    virtual ~StartupSystem() = default;
    virtual std::string privilegeLevel() = 0;
    virtual std::wstring executablePath() = 0;
    virtual std::wstring toWide(const std::string& text) = 0;
    // Starts a process and does not wait for it; failures are silent.
    virtual void createProcess(const std::wstring& application, const std::wstring& commandLine,
                               const std::wstring& folder) = 0;
    virtual void sleepMs(uint32_t ms) = 0;
    virtual void initCommonControls() = 0;
    virtual void setUpDpiAwareness() = 0;
    virtual std::wstring roamingAppData() = 0;
    virtual void removeFile(const std::wstring& path) = 0;
    virtual void removeFolderIfEmpty(const std::wstring& path) = 0;
    // Opens an existing pipe without waiting and writes the bytes in one write; before the
    // write, lets the server's process come to the front when `serverMayComeForward` (the
    // foreground belongs to this process, which the user just started).
    virtual bool writeToPipe(const std::wstring& pipeName, const std::string& bytes,
                             bool serverMayComeForward) = 0;
    virtual MutexResult createInstanceMutex() = 0;
    virtual bool ownSessionId(uint32_t& sessionId) = 0;
    virtual std::wstring userSidFromCommandLine() = 0;
    virtual bool entryExists(const std::wstring& path) = 0;
    virtual void showAdministratorMessage() = 0;
};

struct GateResult {
    bool becomeInstance = false;  // false: exit with exitCode
    int exitCode = 0;
    std::string privilegeLevel;
    std::wstring userSid;
    bool serviceMode = false;
    bool portableMode = false;
};

extern const wchar_t* const INSTANCE_PIPE_PREFIX;  // followed by the decimal session id
extern const wchar_t* const LAUNCHER_PIPE_NAME;
extern const char* const ADMINISTRATOR_MESSAGE_TITLE;
std::string administratorMessageText();

GateResult runStartupGate(const std::string& arguments, StartupSystem& system);
