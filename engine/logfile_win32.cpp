// The log writer: appends one line to logfile.txt while logging is on. Called from any thread
// (main, input threads, signal handlers); every call opens, appends and closes the file.
#include "engine/logfile.h"

#include <windows.h>

#include <exception>

#include "engine/corvane.h"
#include "engine/file_locations.h"
#include "engine/globals.h"
#include "engine/log_line.h"
#include "engine/session_user_win32.h"
#include "support/time_and_text.h"
#include "support/utils.h"

void writeToLogfile(const std::string& level, const std::string& message) {
    if (!enableLogging) {
        return;
    }
    try {
        const std::wstring path = logFilePathFor(GetRoamingAppData());
        const std::string line = formatLogLine(currentDateTime(), level, message);
        SessionUserFileAccess access(Corvane::Instance()->serviceMode);
        if (!access.allowed()) {
            return;
        }
        // OPEN_ALWAYS creates the file but never its folder: without the folder, no log.
        HANDLE file =
            CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            return;
        }
        DWORD written = 0;
        WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
        CloseHandle(file);
    } catch (const std::exception&) {
        // Logging never changes what the program does.
    }
}
