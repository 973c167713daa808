// Path, identity and registry helpers over the real registry, environment and token.
#include "support/utils.h"

#include <windows.h>
#include <knownfolders.h>
#include <objbase.h>
#include <sddl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <vector>

#include "support/session_user_token_win32.h"
#include "support/user_identity.h"

namespace {

// Any root other than LocalMachine and Users, including CurrentUser through the break, maps to
// HKEY_CURRENT_USER.
HKEY rootKey(RegistryRoot root) {
    switch (root) {
        case RegistryRoot::LocalMachine:
            return HKEY_LOCAL_MACHINE;
        case RegistryRoot::Users:
            return HKEY_USERS;
        case RegistryRoot::CurrentUser:
            break;
    }
    return HKEY_CURRENT_USER;
}

// Serves the rules of user_identity.cpp from the live registry, the process environment and the
// session user's shell folder. Each call opens and closes its own key, and nothing is kept between
// calls.
class RegistryIdentitySource : public IdentitySource {
  public:
    bool readRegistryText(RegistryRoot root, const std::wstring& key, const std::wstring& value,
                          std::wstring& out) override {
        HKEY handle = nullptr;
        // KEY_WOW64_64KEY selects the 64-bit registry view, so a 32-bit build reads the same
        // ProfileList and shell-folder keys as a 64-bit one.
        if (RegOpenKeyExW(rootKey(root), key.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &handle) !=
            ERROR_SUCCESS) {
            return false;
        }
        // Zeroed, so stored text that lacks its own terminator is still followed by NULs within
        // the buffer.
        wchar_t buffer[REGISTRY_TEXT_BUFFER_UNITS] = {};
        DWORD bytes = sizeof(buffer);
        // A value larger than 2080 bytes makes the query fail, and it is rejected below instead of
        // being used cut.
        const LONG status = RegQueryValueExW(handle, value.c_str(), nullptr, nullptr,
                                             reinterpret_cast<BYTE*>(buffer), &bytes);
        // The key is closed before the status is looked at, so each path after a successful open
        // closes it exactly once.
        RegCloseKey(handle);
        if (status != ERROR_SUCCESS) {
            return false;
        }
        // bytes now holds what was stored; an odd count is rounded down to whole UTF-16 units.
        out = registryTextFromData(buffer, bytes / sizeof(wchar_t));
        return true;
    }

    RegistryDword readRegistryDword(RegistryRoot root, const std::wstring& key,
                                    const std::wstring& value) override {
        RegistryDword entry;
        HKEY handle = nullptr;
        if (RegOpenKeyExW(rootKey(root), key.c_str(), 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY,
                          &handle) != ERROR_SUCCESS) {
            return entry;
        }
        entry.opened = true;
        DWORD type = 0;
        DWORD data = 0;
        // Exactly 4 bytes are offered, so a larger value, such as a QWORD, fails the query and
        // leaves read false.
        DWORD bytes = sizeof(data);
        if (RegQueryValueExW(handle, value.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&data),
                             &bytes) == ERROR_SUCCESS) {
            entry.read = true;
            entry.type = type;
            entry.value = data;
        }
        RegCloseKey(handle);
        return entry;
    }

    std::wstring environment(const std::wstring& name) override { return GetEnvW(name); }

    std::wstring sessionUserRoamingFolder() override {
        const SessionUserToken token;
        if (!token) {
            return L"";
        }
        // Resolved as the user: a folder on a share is looked at with the user's rights, not
        // with the machine account's.
        const ImpersonationScope asUser(token.get());
        // If the thread cannot act as the user, nothing is resolved, rather than resolving the
        // folder under the process's own account.
        if (!asUser.active()) {
            return L"";
        }
        PWSTR path = nullptr;
        std::wstring folder;
        // Without a look whether the folder exists: on a share that is offline the look waits.
        if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DONT_VERIFY,
                                           token.get(), &path))) {
            folder = path;
        }
        // The buffer from SHGetKnownFolderPath must be freed even when the call fails, and
        // CoTaskMemFree accepts null, so it is freed on both paths.
        CoTaskMemFree(path);
        return folder;
    }
};

}  // namespace

std::wstring GetExecutablePath() {
    return readGrowingPath([](wchar_t* buffer, size_t size) -> size_t {
        // A null module names the running executable. A cut path comes back as a length that fills
        // the buffer, which makes readGrowingPath try again.
        return GetModuleFileNameW(nullptr, buffer, static_cast<DWORD>(size));
    });
}

std::wstring GetEnvW(const std::wstring& name) {
    // Called with no buffer, it returns the size needed including the NUL; 0 means the variable is
    // not set or could not be read.
    const DWORD size = GetEnvironmentVariableW(name.c_str(), nullptr, 0);
    if (size == 0) {
        return L"";
    }
    std::wstring value(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(name.c_str(), &value[0], size);
    // On success the length excludes the NUL; a length not below size means the buffer was too
    // small, and the text is limited to size - 1 units.
    value.resize(length < size ? length : size - 1);
    return value;
}

std::wstring GetUserSidFromCommandLine() {
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (argv == nullptr) {
        return L"";
    }
    std::vector<std::wstring> arguments(argv, argv + count);
    // The strings are copied into arguments before LocalFree releases the array that
    // CommandLineToArgvW allocated.
    LocalFree(argv);
    return sidFromArguments(arguments);
}

std::wstring GetUserProfilePathFromSid(const std::wstring& sid) {
    RegistryIdentitySource source;
    return profilePathFromSid(source, sid);
}

std::wstring GetRoamingAppDataFromSid(const std::wstring& sid) {
    RegistryIdentitySource source;
    return roamingAppDataFromSid(source, sid);
}

std::wstring GetRoamingAppData(const std::wstring& userSid, bool serviceMode) {
    RegistryIdentitySource source;
    return roamingAppDataFor(source, userSid, serviceMode);
}

std::string GetProcessPrivilegeLevel() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        // Without a token the process is reported as non-elevated.
        return privilegeLevelFrom(false, 0);
    }
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    const bool read =
        GetTokenInformation(token, TokenElevation, &elevation, sizeof(elevation), &size) != 0;
    CloseHandle(token);
    return privilegeLevelFrom(read, elevation.TokenIsElevated);
}

std::string GetCurrentProcessSid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return "";
    }
    DWORD size = 0;
    // This call passes no buffer; it only reports in size how many bytes TokenUser needs.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    std::string result;
    if (size != 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        LPSTR text = nullptr;
        // The string form is allocated by the system and freed with LocalFree once it has been
        // copied.
        if (ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) {
            result = text;
            LocalFree(text);
        }
    }
    CloseHandle(token);
    return result;
}

std::wstring ToWideString(const char* text) {
    if (text == nullptr || *text == '\0') {
        return L"";
    }
    // Text is read in the system ANSI code page. With -1 the count includes the NUL, which the
    // resize below drops: "ab" gives 3, then 2.
    const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (length <= 0) {
        return L"";
    }
    std::wstring result(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, &result[0], length);
    result.resize(static_cast<size_t>(length) - 1);
    return result;
}

float getAccessibilityCursorScale(const std::wstring& userSid) {
    RegistryIdentitySource source;
    return cursorScaleFor(source, userSid);
}
