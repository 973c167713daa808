// The log writer: appends lines to logfile.txt while logging is on. Any thread queues a line
// (main, input threads, signal handlers); a short task, started through the task starter, writes
// the queued lines as the session's user. The log's folder is looked up once and again only when
// the session's user comes back, so that no line pays for a look at a share.
#include "state/logfile.h"

#include <windows.h>

#include <atomic>
#include <exception>
#include <mutex>

#include "state/corvane.h"
#include "state/file_locations.h"
#include "state/globals.h"
#include "state/log_line.h"
#include "state/log_writer.h"
#include "state/session_user_win32.h"
#include "support/task_starter.h"
#include "support/time_and_text.h"
#include "support/utils.h"

namespace {

// The log file's path, looked up by the first writer after start, logon or unlock. Writing
// tasks only.
std::mutex logPathMutex;
std::wstring knownLogPath;
std::atomic<bool> logPathStale{true};

std::wstring logPath() {
    std::lock_guard<std::mutex> lock(logPathMutex);
    if (logPathStale.exchange(false)) {
        const Corvane* program = Corvane::Instance();
        knownLogPath = logFilePathFor(GetRoamingAppData(program->userSid, program->serviceMode));
    }
    return knownLogPath;
}

// One batch: the user impersonated and the file opened once. False when the session's user is
// not there: the lines wait for them.
bool appendLines(const std::vector<std::string>& lines) {
    try {
        const Corvane* program = Corvane::Instance();
        const std::wstring path = logPath();
        std::string bytes;
        for (const std::string& line : lines) {
            bytes += line;
        }
        SessionUserFileAccess access(program->serviceMode);
        if (!access.allowed()) {
            return false;
        }
        // OPEN_ALWAYS creates the file but never its folder: without the folder, no log.
        HANDLE file =
            CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            return true;
        }
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
    } catch (const std::exception&) {
        // Logging never changes what the program does.
    }
    return true;
}

// Never destroyed: a writer task may still run while the process ends.
LogWriter& logWriter() {
    static LogWriter* const writer = new LogWriter(appendLines, startDetachedSoon);
    return *writer;
}

}  // namespace

void writeToLogfile(const std::string& level, const std::string& message) {
    if (!enableLogging) {
        return;
    }
    try {
        logWriter().add(formatLogLine(currentDateTime(), level, message));
    } catch (const std::exception&) {
        // Logging never changes what the program does.
    }
}

void flushLogfile() {
    try {
        logWriter().flush();
    } catch (const std::exception&) {
        // Logging never changes what the program does.
    }
}

void refreshLogFolder() {
    logPathStale = true;
    try {
        logWriter().writeAgain();
    } catch (const std::exception&) {
        // Logging never changes what the program does.
    }
}
