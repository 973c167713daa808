// Reading and writing CONFIG.ini on disk over the plain reader and writer rules. The reader
// runs once on the main thread at start-up; the writer runs on any thread and holds fileMutex
// for the whole save.
#include "engine/settings.h"

#include <exception>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "engine/corvane.h"
#include "engine/file_locations.h"
#include "engine/globals.h"
#include "engine/log_messages.h"
#include "engine/logfile.h"
#include "engine/session_user_win32.h"
#include "engine/settings_build.h"
#include "engine/settings_file_win32.h"
#include "engine/settings_globals.h"
#include "engine/settings_parse.h"
#include "input/mouse_monitor_assignments.h"
#include "monitors/digitizer_learning_win32.h"
#include "monitors/monitor_rects.h"
#include "support/file_reading.h"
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
    return settingsFolderFor(false, L"", GetRoamingAppData());
}

void setSettingsReplaceStep(ReplaceFileStep step) {
    std::lock_guard<std::mutex> lock(fileMutex);
    replaceStep() = step ? std::move(step) : ReplaceFileStep(moveOverTarget);
}

void loadSettingsFromINI() {
    foundDefaultInstallationType = false;
    defaultInstallationMulti = false;
    try {
        const std::wstring path = settingsFilePathIn(settingsFolder());
        {
            // Saves killed in earlier runs left their copies; nobody else will remove them.
            std::lock_guard<std::mutex> lock(fileMutex);
            removeStaleCopies(path);
        }
        const std::string text = ReadFile(path);
        applySettings(parseSettingsText(text, snapshotSettings()));
    } catch (const std::exception&) {
        // An unreadable file leaves the start values, as a missing one does.
    }
}

void saveSettingsToINI() {
    if (!foundDefaultInstallationType) {
        return;
    }
    std::lock_guard<std::mutex> lock(fileMutex);
    try {
        lastCheckedForBenchmarkSaveNeeded = getTimeMillis();
        const std::wstring folder = settingsFolder();
        const std::string bytes = buildCurrentSettingsFile();
        const Corvane* program = Corvane::Instance();
        SessionUserFileAccess access(program->serviceMode);
        if (!access.allowed()) {
            return;
        }
        if (!program->portableMode) {
            createFolderTree(folder);
        }
        if (!replaceFileContents(settingsFilePathIn(folder), bytes, replaceStep())) {
            writeToLogfile(LOG_LEVEL_WARNING, LOG_SETTINGS_NOT_SAVED);
        }
    } catch (const std::exception&) {
        // A failed save leaves the old file; the settings stay in memory for the next one.
    }
}
