// Where the main program lies and the command line the launcher starts it with.
#include "launcher/launch_command.h"

#include <cwctype>

const wchar_t* const PROGRAM_FILE_NAME = L"Corvane.exe";
const wchar_t* const SHELL_FILE_NAME = L"explorer.exe";
const wchar_t* const FALLBACK_PROGRAM_FOLDER = L"C:\\Program Files\\Corvane";
const wchar_t* const LAUNCH_DESKTOP = L"winsta0\\default";

// Example: "C:\a\b.exe" gives "C:\a". A path whose only separator comes first, such as "\x", also
// gives an empty folder.
std::wstring folderOfPath(const std::wstring& path) {
    const size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator);
}

// An empty folder stands for an unknown one.
std::wstring programFolder(const std::wstring& serviceFolder) {
    return serviceFolder.empty() ? FALLBACK_PROGRAM_FOLDER : serviceFolder;
}

// Always adds a backslash, so the folder is expected without a trailing separator.
std::wstring programPathIn(const std::wstring& folder) {
    return folder + L"\\" + PROGRAM_FILE_NAME;
}

// The quotes keep a path with spaces as one argument. Example: with sid S and showConfig false,
// this gives "<path>" /servicemode /sid=S /hideconfig /startuprun.
std::wstring launchCommandLine(const std::wstring& programPath, const std::wstring& sid,
                               bool showConfig) {
    return L"\"" + programPath + L"\" /servicemode /sid=" + sid +
           (showConfig ? L" /showconfig" : L" /hideconfig /startuprun");
}

// Compares only the name after the last separator: lengths first, then each character after
// towlower in the current C locale.
bool sameExecutableName(const std::wstring& processExe, const std::wstring& fileName) {
    const size_t separator = processExe.find_last_of(L"\\/");
    const std::wstring name =
        separator == std::wstring::npos ? processExe : processExe.substr(separator + 1);
    if (name.size() != fileName.size()) {
        return false;
    }
    for (size_t i = 0; i < name.size(); ++i) {
        if (std::towlower(static_cast<wint_t>(name[i])) !=
            std::towlower(static_cast<wint_t>(fileName[i]))) {
            return false;
        }
    }
    return true;
}
