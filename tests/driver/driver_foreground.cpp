// Driver verbs: the window in front of the session.
#include "tests/driver/driver.h"

#include <string>

namespace driver {

// Puts the desktop window in front and moves the calling thread onto the desktop the session's
// "Default" name opens now, as the test listener does before each test, and builds text about the
// window in front and the desktop window's thread for failure messages. Both descriptions send
// WM_NULL with a 500 ms limit to tell a thread that answers from one that does not. Here the
// desktop already in front returns at once; otherwise it is asked for and this thread's messages
// are pumped until it comes or time runs out.
bool putDesktopInFront(DWORD timeoutMs) {
    HWND desktop = GetDesktopWindow();
    if (GetForegroundWindow() == desktop) {
        return true;
    }
    SetForegroundWindow(desktop);
    return pumpUntil([desktop] { return GetForegroundWindow() == desktop; }, timeoutMs);
}

namespace {

// Whether two handles name one object (ntdll's NtCompareObjects: 0 for the same).
bool sameObject(HANDLE first, HANDLE second) {
    using Compare = LONG(WINAPI*)(HANDLE, HANDLE);
    // Looked up once per process.
    static const auto compare = reinterpret_cast<Compare>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtCompareObjects")));
    // Without the function the handles count as one object, so joinTheSessionsDesktop never moves
    // the thread.
    return compare == nullptr || compare(first, second) == 0;
}

}  // namespace

bool joinTheSessionsDesktop() {
    HDESK session = OpenDesktopW(L"Default", 0, FALSE, GENERIC_ALL);
    if (session == nullptr) {
        // No desktop answers to the name, so one is made under it.
        session = CreateDesktopW(L"Default", nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    }
    if (session == nullptr) {
        return false;
    }
    // Moves only when the handles name different desktops and SetThreadDesktop succeeds, which it
    // does not for a thread that already has windows or hooks.
    const bool moved =
        !sameObject(session, GetThreadDesktop(GetCurrentThreadId())) && SetThreadDesktop(session);
    // After a move the handle stays open, since the thread now runs on that desktop.
    if (!moved) {
        CloseDesktop(session);
    }
    return moved;
}

namespace {

bool answersWithin(HWND window, UINT timeoutMs) {
    DWORD_PTR ignored = 0;
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &ignored) != 0;
}

// A process's program for a message; "?" when it cannot be read.
std::string imageText(DWORD processId) {
    const std::wstring path = processImagePath(processId);
    return path.empty() ? "?" : narrow(path);
}

std::string handleText(HWND window) {
    return std::to_string(reinterpret_cast<uintptr_t>(window));
}

std::string otherPrograms() {
    std::string names;
    for (const RunningProcess& process : runningProcesses()) {
        if (process.id != GetCurrentProcessId()) {
            // Names and ids joined by commas, this process left out; empty when no other program
            // runs.
            names += (names.empty() ? "" : ", ") + narrow(process.name) + " " +
                     std::to_string(process.id);
        }
    }
    return names;
}

}  // namespace

std::string describeDesktopWindow() {
    HWND desktop = GetDesktopWindow();
    DWORD processId = 0;
    const DWORD threadId = GetWindowThreadProcessId(desktop, &processId);
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    // When the thread's input state cannot be read, the text says so instead of showing handles.
    const bool known = GetGUIThreadInfo(threadId, &info) != 0;
    return "window " + handleText(desktop) + " of process " + std::to_string(processId) +
           ", thread " + std::to_string(threadId) +
           (answersWithin(desktop, 500) ? " (answers)" : " (does not answer within 500 ms)") +
           (known ? ", its active window " + handleText(info.hwndActive) + " and focus " +
                        handleText(info.hwndFocus)
                  : ", its input unknown") +
           "; other programs: " + otherPrograms();
}

std::string describeForegroundWindow() {
    HWND window = GetForegroundWindow();
    if (!window) {
        return "no window";
    }
    char className[256] = {};
    GetClassNameA(window, className, sizeof className);
    char title[256] = {};
    GetWindowTextA(window, title, sizeof title);  // its own process: no message is sent
    DWORD processId = 0;
    const DWORD threadId = GetWindowThreadProcessId(window, &processId);
    const bool answers = answersWithin(window, 500);
    return "window " + handleText(window) + " of class '" + className + "', title '" + title +
           "', process " + std::to_string(processId) + " (" + imageText(processId) + "), thread " +
           std::to_string(threadId) +
           (answers ? ", which answers" : ", which does not answer within 500 ms");
}

}  // namespace driver
