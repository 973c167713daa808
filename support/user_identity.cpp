// Plain rules of the path, identity and registry helpers; see user_identity.h.
#include "support/user_identity.h"

namespace {

// The switch is matched case-sensitively and only at the start of an argument, so "/SID=5" or
// "x/sid=5" yield nothing, while "/sid=" alone yields an empty SID.
const std::wstring SID_SWITCH = L"/sid=";
const std::wstring USERPROFILE_VARIABLE = L"%USERPROFILE%";
const std::wstring PROFILE_LIST_KEY =
    L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\";
const std::wstring SHELL_FOLDERS_KEY =
    L"\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

// Only the ten ASCII digits count, whatever the locale.
bool isDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

}  // namespace

std::wstring sidFromArguments(const std::vector<std::wstring>& arguments) {
    for (const auto& argument : arguments) {
        // compare on an argument shorter than the switch compares only what is there and differs,
        // so no length check is needed first.
        if (argument.compare(0, SID_SWITCH.size(), SID_SWITCH) == 0) {
            return argument.substr(SID_SWITCH.size());
        }
    }
    return L"";
}

bool isWellFormedSid(const std::wstring& sid) {
    const std::wstring prefix = L"S-1-";
    // Examples: "S-1-5-21-7" passes; "S-1-", "S-1--5", "S-1-5-", "S-1-5x" and "s-1-5" all fail.
    if (sid.compare(0, prefix.size(), prefix) != 0 || sid.size() == prefix.size()) {
        return false;
    }
    // The flag makes every dash follow a digit and the text end on one, so no group can be empty.
    bool previousWasDigit = false;
    for (size_t i = prefix.size(); i < sid.size(); ++i) {
        if (isDigit(sid[i])) {
            previousWasDigit = true;
        } else if (sid[i] == L'-' && previousWasDigit) {
            previousWasDigit = false;
        } else {
            return false;
        }
    }
    return previousWasDigit;
}

std::wstring ExpandUserProfile(const std::wstring& path, const std::wstring& profile) {
    std::wstring result = path;
    size_t position = result.find(USERPROFILE_VARIABLE);
    while (position != std::wstring::npos) {
        result.replace(position, USERPROFILE_VARIABLE.size(), profile);
        // The search resumes after the inserted profile, so a profile that itself holds
        // "%USERPROFILE%" is not expanded again and the loop ends. Example:
        // "%USERPROFILE%\AppData\Roaming" with profile "C:\Users\a" becomes
        // "C:\Users\a\AppData\Roaming".
        position = result.find(USERPROFILE_VARIABLE, position + profile.size());
    }
    return result;
}

std::wstring registryTextFromData(const wchar_t* data, size_t units) {
    size_t length = 0;
    // Bounded by units when the data carries no NUL, so the scan stays within what was read.
    while (length < units && data[length] != L'\0') {
        ++length;
    }
    return std::wstring(data, length);
}

std::wstring profilePathFromSid(IdentitySource& source, const std::wstring& sid) {
    std::wstring profile;
    if (!source.readRegistryText(RegistryRoot::LocalMachine, PROFILE_LIST_KEY + sid,
                                 L"ProfileImagePath", profile)) {
        // A value that is present but empty also comes out as "", which callers take as not found.
        return L"";
    }
    return profile;
}

std::wstring roamingAppDataFromSid(IdentitySource& source, const std::wstring& sid) {
    const std::wstring profile = profilePathFromSid(source, sid);
    if (profile.empty()) {
        return L"";
    }
    std::wstring appData;
    // The key lies in the user's own hive under HKEY_USERS, so this read succeeds only while that
    // hive is loaded.
    if (source.readRegistryText(RegistryRoot::Users, sid + SHELL_FOLDERS_KEY, L"AppData",
                                appData)) {
        return ExpandUserProfile(appData, profile);
    }
    // The user's hive is not loaded (not logged on): assume the standard layout.
    return profile + L"\\AppData\\Roaming";
}

std::wstring roamingAppDataFor(IdentitySource& source, const std::wstring& sid, bool serviceMode) {
    if (serviceMode) {
        // The registry rule cannot expand a folder redirected to a share or named with
        // variables other than %USERPROFILE%; the shell can, for the user's own token.
        std::wstring ofSessionUser = source.sessionUserRoamingFolder();
        if (!ofSessionUser.empty()) {
            return ofSessionUser;
        }
    }
    // An empty SID skips the registry and goes straight to the process's APPDATA.
    if (!sid.empty()) {
        std::wstring fromSid = roamingAppDataFromSid(source, sid);
        if (!fromSid.empty()) {
            return fromSid;
        }
    }
    // The process's own variable, whatever account the process runs as.
    return source.environment(L"APPDATA");
}

float cursorScaleFromRegistry(const RegistryDword& entry) {
    // A missing key, an unreadable value or a type other than REG_DWORD each give the neutral
    // scale 1.0.
    if (!entry.opened || !entry.read || entry.type != REGISTRY_TYPE_DWORD) {
        return 1.0f;
    }
    // Out-of-range sizes count as unset. Example: 48 gives 48 × 0.03125 = 1.5; 256 gives 8.0; 31
    // and 257 give 1.0.
    if (entry.value < 32 || entry.value > 256) {
        return 1.0f;
    }
    return static_cast<float>(entry.value) * 0.03125f;
}

float cursorScaleFor(IdentitySource& source, const std::wstring& sid) {
    // With a SID the user's hive under HKEY_USERS is read; without one, the process user's hive
    // through CurrentUser.
    if (!sid.empty()) {
        return cursorScaleFromRegistry(source.readRegistryDword(
            RegistryRoot::Users, sid + L"\\Control Panel\\Cursors", L"CursorBaseSize"));
    }
    return cursorScaleFromRegistry(source.readRegistryDword(
        RegistryRoot::CurrentUser, L"Control Panel\\Cursors", L"CursorBaseSize"));
}

std::string privilegeLevelFrom(bool elevationRead, uint32_t elevation) {
    return elevationRead && elevation != 0 ? "elevated" : "non-elevated";
}

std::wstring readGrowingPath(const std::function<size_t(wchar_t*, size_t)>& read) {
    // Windows paths end at 32767 units; past that something is wrong with the reader.
    for (size_t size = 260; size <= 65536; size *= 2) {
        // The sizes tried are 260, 520, 1040 and so on up to 33280 units, eight in all; the next
        // doubling, 66560, passes the bound and ends the loop with an empty result.
        std::wstring buffer(size, L'\0');
        const size_t length = read(&buffer[0], size);
        if (length == 0) {
            return L"";
        }
        // A reader that filled its buffer may have cut the text, so a length of size - 1 or more
        // reads again. Example: size 260 with length 259 retries with 520, while length 258 is
        // returned as is.
        if (length < size - 1) {
            return buffer.substr(0, length);
        }
        // Otherwise the name may have been cut: read again with twice the room.
    }
    return L"";
}
