// What the launcher executable does when the service manager did not start it: the
// "version" and "testmode" switches, their message boxes and exit codes. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "support/windows_values.h"
extern const wchar_t* const SERVICE_NAME;

enum class ServiceMode {
    ShowVersion,     // the version box, exit 0
    RunInTestMode,   // run the launcher on this thread, exit 0 when it returns
    RefuseTestMode,  // "testmode" but the dispatcher failed otherwise: exit 1, no message
    ShowNotAService  // the error box, exit 1
};

// The switches are plain, case-sensitive substrings anywhere in the command line;
// "version" wins over "testmode".
ServiceMode chooseServiceMode(std::wstring_view commandLine, uint32_t dispatcherError);

// The exit code of a mode that does not run the launcher; 0 for test mode.
int exitCodeOf(ServiceMode mode);

// Message boxes: text and title.
std::string versionBoxText();
extern const char* const VERSION_BOX_TITLE;
extern const char* const NOT_A_SERVICE_TEXT;
extern const char* const NOT_A_SERVICE_TITLE;
