// Rules for finding whose data the program serves: the SID on the command line, that user's
// profile and roaming folder in the registry, the pointer size, the privilege level. The
// registry and environment come in through IdentitySource, so the fallbacks run on any host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/windows_values.h"
enum class RegistryRoot { LocalMachine, Users, CurrentUser };

struct RegistryDword {
    bool opened = false;  // the key could be opened
    bool read = false;    // the value could be read into 4 bytes
    uint32_t type = 0;
    uint32_t value = 0;
};

// String values are read into 2080 bytes (1040 UTF-16 units).
constexpr size_t REGISTRY_TEXT_BUFFER_UNITS = 1040;

class IdentitySource {
  public:
    virtual ~IdentitySource() = default;
    // A string value as stored, cut at its first NUL; false when the key or value is missing
    // or the value does not fit the buffer.
    virtual bool readRegistryText(RegistryRoot root, const std::wstring& key,
                                  const std::wstring& value, std::wstring& out) = 0;
    virtual RegistryDword readRegistryDword(RegistryRoot root, const std::wstring& key,
                                            const std::wstring& value) = 0;
    virtual std::wstring environment(const std::wstring& name) = 0;
    // The roaming folder of the user logged on to this process's session, as the shell resolves
    // it for that user (redirected folders included); empty when it cannot be had.
    virtual std::wstring sessionUserRoamingFolder() = 0;
};

// The text after "/sid=" of the first argument that starts with it (case-sensitive).
std::wstring sidFromArguments(const std::vector<std::wstring>& arguments);

// "S-1-" followed by groups of digits separated by single dashes.
bool isWellFormedSid(const std::wstring& sid);

// Replaces every "%USERPROFILE%" by the profile folder; inserted text is not searched again.
std::wstring ExpandUserProfile(const std::wstring& path, const std::wstring& profile);

// A registry text ends at its first NUL or at the end of the data read.
std::wstring registryTextFromData(const wchar_t* data, size_t units);

std::wstring profilePathFromSid(IdentitySource& source, const std::wstring& sid);
std::wstring roamingAppDataFromSid(IdentitySource& source, const std::wstring& sid);
// The roaming folder of the user the program works for; may be empty. In service mode the
// program runs with the service's account for the user of its session: that user's folder as
// the shell resolves it. Otherwise, and when that fails, the folder of the SID's user from the
// registry, then the process's APPDATA.
std::wstring roamingAppDataFor(IdentitySource& source, const std::wstring& sid, bool serviceMode);

// The pointer size relative to 32 pixels: v / 32 for a DWORD v in [32, 256], else 1.0.
float cursorScaleFromRegistry(const RegistryDword& entry);
float cursorScaleFor(IdentitySource& source, const std::wstring& sid);

// "elevated" when the elevation could be read and is non-zero, else "non-elevated".
std::string privilegeLevelFrom(bool elevationRead, uint32_t elevation);

// Reads a path into a buffer that starts at 260 units and doubles while the result may have
// been cut. read(buffer, size) returns the length written, 0 on failure.
std::wstring readGrowingPath(const std::function<size_t(wchar_t*, size_t)>& read);
