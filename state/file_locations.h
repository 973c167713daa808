// Where the program keeps its files: the product folder under the roaming folder, the log file
// and the settings file. Plain path rules over wide text; any thread.
#pragma once

#include <string>

// "<roaming>\Corvane"; just "Corvane" (below the current folder) when roaming is empty.
std::wstring productFolderFor(const std::wstring& roaming);

// "<product folder>\logfile.txt", in portable mode too.
std::wstring logFilePathFor(const std::wstring& roaming);

// The folder of CONFIG.ini: the program's folder in portable mode, else the product folder.
std::wstring settingsFolderFor(bool portableMode, const std::wstring& programFolder,
                               const std::wstring& roaming);

// "<folder>\CONFIG.ini".
std::wstring settingsFilePathIn(const std::wstring& folder);

// folder and name joined by one backslash.
std::wstring joinPath(const std::wstring& folder, const std::wstring& name);
