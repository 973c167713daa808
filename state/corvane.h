// The program object: what belongs to the process as a whole (hook handles, thread ids, the
// user SID, the mode flags). One instance, reached through Corvane::Instance() from any thread.
#pragma once

#include <windows.h>

#include <atomic>
#include <filesystem>
#include <string>

// Signature of GetDpiForMonitor in Shcore.dll, looked up at run time.
using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);

class Corvane {
  public:
    static Corvane* Instance();

    Corvane(const Corvane&) = delete;
    Corvane& operator=(const Corvane&) = delete;

    std::atomic<HHOOK> mouseHookHandle{nullptr};
    std::atomic<HHOOK> keyboardHookHandle{nullptr};
    std::atomic<HWINEVENTHOOK> foregroundEventHook{nullptr};
    std::atomic<HWINEVENTHOOK> createDestroyEventHook{nullptr};
    std::atomic<HWINEVENTHOOK> minimiseEndEventHook{nullptr};
    std::atomic<HWINEVENTHOOK> moveSizeEndEventHook{nullptr};
    MSG msg{};  // the main thread's current message; main thread only
    HINSTANCE instanceHandle = nullptr;
    int showCommand = 0;
    std::atomic<DWORD> mainThreadId{0};
    std::atomic<DWORD> pipeListenerThreadId{0};
    std::atomic<DWORD> mouseInputThreadId{0};
    std::atomic<DWORD> keyboardInputThreadId{0};
    std::atomic<DWORD> cursorCaptureThreadId{0};  // set by the capture worker while it runs
    GetDpiForMonitorFn getDpiForMonitorFn = nullptr;
    // Written once by the start-up gate before any other thread starts; read-only afterwards.
    std::wstring userSid;
    bool serviceMode = false;
    bool portableMode = false;
    std::string privilegeLevel;
    std::filesystem::path programFolder;

  private:
    Corvane() = default;
};
