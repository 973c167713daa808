// A readable one-line summary of a raw-input device name. Stateless; any thread.
#include "support/device_description.h"

#include <regex>

namespace {

struct DevicePart {
    const char* pattern;
    const char* before;
    const char* after;
};

// In the order the summary lists them.
const DevicePart DEVICE_PARTS[] = {
    {"VID_([0-9A-Fa-f]+)", "Vendor ID: 0x", "  "},
    {"PID_([0-9A-Fa-f]+)", "Prod. ID: 0x", "  "},
    {"MI_([0-9A-Fa-f]+)", "Interface: ", "  "},
    {"\\{([0-9A-Fa-f-]+)\\}", "Dev. GUID: {", "}  "},
};

}  // namespace

std::string parseDeviceString(const std::string& name) {
    std::string result;
    for (const DevicePart& part : DEVICE_PARTS) {
        const std::regex expression(part.pattern, std::regex::ECMAScript);
        std::smatch match;
        if (std::regex_search(name, match, expression)) {
            result += part.before;
            result += match[1].str();
            result += part.after;
        }
    }
    return result.empty() ? "No valid device info found" : result;
}

bool isStorableDeviceId(const std::string& id) {
    return id.size() > 8;
}
