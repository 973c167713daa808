// The log writer: appends lines to logfile.txt while logging is on. Called from any thread
// (main, input threads, signal handlers). Inside a hook a line is only queued and a short task
// writes it; elsewhere the caller writes what is queued, its own line last, before returning.
#include "engine/logfile.h"

#include <windows.h>

#include <exception>
#include <thread>

#include "engine/corvane.h"
#include "engine/file_locations.h"
#include "engine/globals.h"
#include "engine/log_line.h"
#include "engine/log_queue.h"
#include "engine/session_user_win32.h"
#include "support/hook_scope.h"
#include "support/task_starter.h"
#include "support/time_and_text.h"
#include "support/utils.h"

namespace {

// Never destroyed: a writer task may still run while the process ends.
LogQueue& logQueue() {
    static LogQueue* const queue = new LogQueue;
    return *queue;
}

// One batch: the user's folder is looked up, the user impersonated and the file opened once.
void appendLines(const std::vector<std::string>& lines) {
    try {
        const Corvane* program = Corvane::Instance();
        const std::wstring path =
            logFilePathFor(GetRoamingAppData(program->userSid, program->serviceMode));
        std::string bytes;
        for (const std::string& line : lines) {
            bytes += line;
        }
        SessionUserFileAccess access(program->serviceMode);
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
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
    } catch (const std::exception&) {
        // Logging never changes what the program does.
    }
}

void writeQueuedLines() {
    logQueue().writeAll(appendLines);
}

}  // namespace

void writeToLogfile(const std::string& level, const std::string& message) {
    if (!enableLogging) {
        return;
    }
    try {
        const bool startWriter = logQueue().add(formatLogLine(currentDateTime(), level, message));
        if (!insideHookCallback()) {
            writeQueuedLines();
        } else if (startWriter) {
            startSoon([] { std::thread(writeQueuedLines).detach(); });
        }
    } catch (const std::exception&) {
        // Logging never changes what the program does.
    }
}
