// Path, identity and registry helpers of the Win32 layer. Any thread; stateless.
#pragma once

#include <string>

std::wstring GetExecutablePath();
std::wstring GetEnvW(const std::wstring& name);
std::wstring GetUserSidFromCommandLine();
std::wstring GetUserProfilePathFromSid(const std::wstring& sid);
std::wstring GetRoamingAppDataFromSid(const std::wstring& sid);
// The roaming AppData folder of the user the program works for (the SID's user in service mode,
// else the process's own); may be empty.
std::wstring GetRoamingAppData(const std::wstring& userSid, bool serviceMode);
std::string GetProcessPrivilegeLevel();
std::string GetCurrentProcessSid();
std::wstring ToWideString(const char* text);
inline std::wstring ToWideString(const std::string& text) {
    return ToWideString(text.c_str());
}
// The pointer scale the user chose in the accessibility settings (the SID's, else the process
// user's).
float getAccessibilityCursorScale(const std::wstring& userSid);
