// Driver verbs: where a program's windows are, for a failure that found none of them.
#include <string>

#include "tests/driver/driver.h"

namespace driver {

namespace {

// Returns the name of a desktop or window-station object, or "?" when it cannot be read. The size
// is passed in bytes, as UOI_NAME expects.
std::string objectName(HANDLE object) {
    wchar_t name[256] = {};
    DWORD needed = 0;
    return GetUserObjectInformationW(object, UOI_NAME, name, sizeof(name), &needed) ? narrow(name)
                                                                                    : "?";
}

struct WindowSearch {
    DWORD processId = 0;
    std::string found;
};

// Appends the class name of each window owned by the searched process id, separated by ", ".
// Returning TRUE keeps the enumeration going over every window.
BOOL CALLBACK noteWindowOfProcess(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<WindowSearch*>(data);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId == search->processId) {
        char className[256] = {};
        GetClassNameA(window, className, sizeof(className));
        search->found += std::string(search->found.empty() ? "" : ", ") + className;
    }
    return TRUE;
}

struct DesktopSearch {
    DWORD processId = 0;
    std::string text;
};

// Runs once per desktop of the window station. It adds "; desktop 'name': " followed by the
// classes found, "none of its windows", or the open error. Returning TRUE moves on to the next
// desktop.
BOOL CALLBACK describeDesktop(LPWSTR name, LPARAM data) {
    auto* search = reinterpret_cast<DesktopSearch*>(data);
    search->text += "; desktop '" + narrow(name) + "': ";
    HDESK desktop = OpenDesktopW(name, 0, FALSE, DESKTOP_READOBJECTS | DESKTOP_ENUMERATE);
    if (desktop == nullptr) {
        search->text += "not opened (error " + std::to_string(GetLastError()) + ")";
        return TRUE;
    }
    WindowSearch windows{search->processId, {}};
    EnumDesktopWindows(desktop, noteWindowOfProcess, reinterpret_cast<LPARAM>(&windows));
    CloseDesktop(desktop);
    search->text += windows.found.empty() ? "none of its windows" : windows.found;
    return TRUE;
}

}  // namespace

std::string describeProgramWindows(HANDLE process) {
    std::string text = "the program ";
    DWORD exitCode = 0;
    // There are three outcomes: a null handle, an exit code other than STILL_ACTIVE, or "runs",
    // which also covers an exit code that cannot be read.
    if (process == nullptr) {
        text += "was not started";
    } else if (GetExitCodeProcess(process, &exitCode) && exitCode != STILL_ACTIVE) {
        text += "ended with code " + std::to_string(exitCode);
    } else {
        text += "runs";
    }
    text +=
        "; this thread is on desktop '" + objectName(GetThreadDesktop(GetCurrentThreadId())) + "'";
    // With a null process the searched id is 0.
    DesktopSearch search{process != nullptr ? GetProcessId(process) : 0, {}};
    // The result reads like "the program runs; this thread is on desktop 'A'; desktop 'A': ClassX,
    // ClassY; desktop 'B': none of its windows".
    EnumDesktopsW(GetProcessWindowStation(), describeDesktop, reinterpret_cast<LPARAM>(&search));
    return text + search.text;
}

}  // namespace driver
