// Where the main program lies and the command line the launcher starts it with. The command
// line is what the main program's start-up reads. Any launcher thread.
#pragma once

#include <string>

extern const wchar_t* const PROGRAM_FILE_NAME;  // "Corvane.exe"
extern const wchar_t* const SHELL_FILE_NAME;    // "explorer.exe"
extern const wchar_t* const FALLBACK_PROGRAM_FOLDER;
extern const wchar_t* const LAUNCH_DESKTOP;  // "winsta0\default"

// The text before the last backslash or slash of a path; empty when there is neither.
std::wstring folderOfPath(const std::wstring& path);

// The service's own folder, or the fall-back folder when that is unknown.
std::wstring programFolder(const std::wstring& serviceFolder);
std::wstring programPathIn(const std::wstring& folder);

// "<path>" /servicemode /sid=<sid> and " /showconfig" for a pipe request or
// " /hideconfig /startuprun" for a start at logon.
std::wstring launchCommandLine(const std::wstring& programPath, const std::wstring& sid,
                               bool showConfig);

// Whether a process's executable name (a path is allowed) is the given file name, any case.
bool sameExecutableName(const std::wstring& processExe, const std::wstring& fileName);
