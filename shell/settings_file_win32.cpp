// Reading and writing CONFIG.ini on disk over the plain reader and writer rules, as the session's
// user in service mode. The reader runs once on the main thread at start-up; the writer runs on
// the settings saver's thread, the configuration thread or the shutdown's, and holds fileMutex
// for the whole save. A save that would write the bytes the file holds writes nothing.
#include "shell/settings.h"

#include <windows.h>

#include <atomic>
#include <exception>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "input/multi_mouse/mouse_monitor_assignments.h"
#include "monitors/digitizer_learning_win32.h"
#include "monitors/monitor_rects.h"
#include "shell/settings_file_win32.h"
#include "state/corvane.h"
#include "state/file_locations.h"
#include "state/globals.h"
#include "state/log_messages.h"
#include "state/logfile.h"
#include "state/session_user_win32.h"
#include "state/settings_build.h"
#include "state/settings_globals.h"
#include "state/settings_parse.h"
#include "state/settings_saver.h"
#include "support/time_and_text.h"
#include "support/utils.h"

namespace {

// Guarded by fileMutex. Never destroyed, so that a save from an exit handler still finds it.
ReplaceFileStep& replaceStep() {
    static ReplaceFileStep* step = new ReplaceFileStep(moveOverTarget);
    return *step;
}

std::string buildCurrentSettingsFile() {
    updateMouseMonitorAssignments();
    recordCurrentMouseBenchmarks();
    populateHidDeviceDescriptionToMonitorDescriptionMap();
    return withCrLfLineEnds(
        buildSettingsText(snapshotSettings(), currentMonitorIds(), APP_VERSION));
}

// Set when CONFIG.ini exists but could not be read: the settings in memory are then not the
// user's, and a save would write them over the file.
std::atomic<bool> settingsFileUnreadable{false};
std::atomic<bool> settingsNotSavedLogged{false};

enum class ReadOutcome { Read, Missing, Unreadable };

// CONFIG.ini's bytes into text. A file another program holds for a moment is tried again.
ReadOutcome readSettingsBytes(const std::wstring& path, std::string& text) {
    HANDLE file = INVALID_HANDLE_VALUE;
    const bool opened = retryFileStep(FileStep::Read, [&path, &file] {
        file = CreateFileW(path.c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        return file != INVALID_HANDLE_VALUE;
    });
    if (!opened) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                   ? ReadOutcome::Missing
                   : ReadOutcome::Unreadable;
    }
    std::string bytes;
    char buffer[16384];
    DWORD read = 0;
    bool ok = true;
    while ((ok = ReadFile(file, buffer, sizeof(buffer), &read, nullptr) != 0) && read > 0) {
        bytes.append(buffer, read);
    }
    CloseHandle(file);
    if (!ok) {
        return ReadOutcome::Unreadable;
    }
    text = std::move(bytes);
    return ReadOutcome::Read;
}

void createFolderTree(const std::wstring& folder) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(folder), ignored);
}

}  // namespace

std::wstring settingsFolder() {
    const Corvane* program = Corvane::Instance();
    if (program->portableMode) {
        return settingsFolderFor(true, program->programFolder.wstring(), L"");
    }
    return settingsFolderFor(false, L"", GetRoamingAppData(program->userSid, program->serviceMode));
}

void setSettingsReplaceStep(ReplaceFileStep step) {
    std::lock_guard<std::mutex> lock(fileMutex);
    replaceStep() = step ? std::move(step) : ReplaceFileStep(moveOverTarget);
}

void loadSettingsFromINI() {
    foundDefaultInstallationType = false;
    defaultInstallationMulti = false;
    settingsFileUnreadable = false;
    settingsNotSavedLogged = false;
    try {
        const std::wstring path = settingsFilePathIn(settingsFolder());
        std::string text;
        ReadOutcome outcome = ReadOutcome::Missing;
        {
            // In service mode the user's folder is read as the user, since a folder redirected
            // to a share admits only them. Without the user's token it is still read, with the
            // program's own rights, but nothing in it is removed.
            SessionUserFileAccess access(Corvane::Instance()->serviceMode);
            if (access.allowed()) {
                // Saves killed in earlier runs left their copies; nobody else will remove them.
                std::lock_guard<std::mutex> lock(fileMutex);
                removeStaleCopies(path);
            }
            outcome = readSettingsBytes(path, text);
        }
        settingsFileUnreadable = outcome == ReadOutcome::Unreadable;
        bool repaired = false;
        applySettings(parseSettingsText(text, snapshotSettings(), &repaired));
        if (outcome == ReadOutcome::Unreadable) {
            writeToLogfile(LOG_LEVEL_WARNING, LOG_SETTINGS_NOT_READ);
        }
        if (repaired) {
            writeToLogfile(LOG_LEVEL_WARNING, LOG_SETTINGS_REPAIRED);
        }
    } catch (const std::exception&) {
        // An unreadable file leaves the start values, as a missing one does.
    }
}

namespace {

// One save of CONFIG.ini; the caller holds fileMutex.
SettingsSaveResult writeSettingsFile() {
    lastCheckedForBenchmarkSaveNeeded = getTimeMillis();
    const std::wstring folder = settingsFolder();
    const std::string bytes = buildCurrentSettingsFile();
    const Corvane* program = Corvane::Instance();
    SessionUserFileAccess access(program->serviceMode);
    if (!access.allowed()) {
        return SettingsSaveResult::NoSessionUser;
    }
    const std::wstring path = settingsFilePathIn(folder);
    std::string onDisk;
    if (readSettingsBytes(path, onDisk) == ReadOutcome::Read && onDisk == bytes) {
        return SettingsSaveResult::Unchanged;
    }
    if (!program->portableMode) {
        createFolderTree(folder);
    }
    return replaceFileContents(path, bytes, replaceStep()) ? SettingsSaveResult::Written
                                                           : SettingsSaveResult::Refused;
}

}  // namespace

void saveSettingsToINI() {
    if (!foundDefaultInstallationType) {
        return;
    }
    if (settingsFileUnreadable) {
        // Said once per run: the saves for run-time changes would repeat it every half minute.
        if (!settingsNotSavedLogged.exchange(true)) {
            writeToLogfile(LOG_LEVEL_WARNING, LOG_SETTINGS_NOT_SAVED);
        }
        return;
    }
    SettingsSaver& saver = settingsSaver();
    saver.saveStarted();
    SettingsSaveResult result = SettingsSaveResult::Refused;
    {
        std::lock_guard<std::mutex> lock(fileMutex);
        try {
            result = writeSettingsFile();
        } catch (const std::exception&) {
            // A failed save leaves the old file; the settings stay in memory for the next one.
        }
    }
    if (saver.saveEnded(result)) {
        writeToLogfile(LOG_LEVEL_WARNING, result == SettingsSaveResult::NoSessionUser
                                              ? LOG_SETTINGS_NO_SESSION_USER
                                              : LOG_SETTINGS_NOT_SAVED);
    }
}
