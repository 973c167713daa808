// Where the program keeps its files. Plain path rules over wide text; any thread.
#include "state/file_locations.h"

namespace {

const wchar_t PRODUCT_FOLDER_NAME[] = L"Corvane";
const wchar_t LOG_FILE_NAME[] = L"logfile.txt";
const wchar_t SETTINGS_FILE_NAME[] = L"CONFIG.ini";

// Both backslash and slash count as a separator.
bool endsWithSeparator(const std::wstring& path) {
    return !path.empty() && (path.back() == L'\\' || path.back() == L'/');
}

}  // namespace

// An empty folder yields the bare name; a trailing separator is not doubled, so "C:\R" and "C:\R\"
// both give "C:\R\Corvane".
std::wstring joinPath(const std::wstring& folder, const std::wstring& name) {
    if (folder.empty()) {
        return name;
    }
    return endsWithSeparator(folder) ? folder + name : folder + L"\\" + name;
}

std::wstring productFolderFor(const std::wstring& roaming) {
    return joinPath(roaming, PRODUCT_FOLDER_NAME);
}

// Built from the roaming folder alone, so portable mode does not move the log.
std::wstring logFilePathFor(const std::wstring& roaming) {
    return joinPath(productFolderFor(roaming), LOG_FILE_NAME);
}

std::wstring settingsFolderFor(bool portableMode, const std::wstring& programFolder,
                               const std::wstring& roaming) {
    // In portable mode the roaming folder is ignored altogether.
    return portableMode ? programFolder : productFolderFor(roaming);
}

std::wstring settingsFilePathIn(const std::wstring& folder) {
    return joinPath(folder, SETTINGS_FILE_NAME);
}
