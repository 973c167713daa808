// The start-up gate's system calls on Windows.
#pragma once

#include "shell/startup_gate.h"

// Each override passes the gate's call straight to a Windows API or a program helper; the class
// has no fields, so one instance serves the whole gate run.
class Win32StartupSystem : public StartupSystem {
  public:
    std::string privilegeLevel() override;
    std::wstring executablePath() override;
    std::wstring toWide(const std::string& text) override;
    void createProcess(const std::wstring& application, const std::wstring& commandLine,
                       const std::wstring& folder) override;
    void sleepMs(uint32_t ms) override;
    void initCommonControls() override;
    // Besides changing the process's DPI mode, this stores GetDpiForMonitor's address in the
    // program object.
    void setUpDpiAwareness() override;
    std::wstring roamingAppData() override;
    void removeFile(const std::wstring& path) override;
    void removeFolderIfEmpty(const std::wstring& path) override;
    bool writeToPipe(const std::wstring& pipeName, const std::string& bytes,
                     bool serverMayComeForward) override;
    // The mutex stays owned until the process ends.
    MutexResult createInstanceMutex() override;
    bool ownSessionId(uint32_t& sessionId) override;
    std::wstring userSidFromCommandLine() override;
    bool entryExists(const std::wstring& path) override;
    void showAdministratorMessage() override;
};
