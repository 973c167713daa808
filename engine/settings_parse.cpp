// The settings reader's rules: CONFIG.ini text to settings state. Plain C++; runs on the main
// thread at start-up (and in tests).
#include "engine/settings_parse.h"

#include "engine/settings_format.h"
#include "support/time_and_text.h"

namespace {

const char LINE_TRIM[] = " \r\n";

// The reader's own state for one run.
struct Reader {
    std::string keyboardName;
    std::string mouseName;
    std::string hidName;
    std::string installedVersion;
    bool inKeyboard = false;
    bool inMouse = false;
    bool inHid = false;
    bool inMonitor = false;

    bool monitorDataAllowed() const { return !installedVersion.empty(); }
};

bool startsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

std::string restAfter(const std::string& line, const char* prefix) {
    std::string rest = line.substr(std::char_traits<char>::length(prefix));
    return trimString(rest, LINE_TRIM);
}

std::string lowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// Switches a section flag at its markers; true when the line was a marker.
bool isSectionMarker(const std::string& line, const char* start, const char* end, bool& flag) {
    if (line == start) {
        flag = true;
        return true;
    }
    if (line == end) {
        flag = false;
        return true;
    }
    return false;
}

void readKeyboardLine(const std::string& line, Reader& reader, SettingsState& state) {
    if (startsWith(line, KEYBOARD_PREFIX)) {
        reader.keyboardName = restAfter(line, KEYBOARD_PREFIX);
        return;
    }
    if (reader.keyboardName.empty()) {
        return;
    }
    if (startsWith(line, ASSIGNED_TO_MOUSE_PREFIX)) {
        state.savedKeyboardAssignments[reader.keyboardName] =
            restAfter(line, ASSIGNED_TO_MOUSE_PREFIX);
        reader.keyboardName.clear();
    } else if (line == WINDOW_ASSIGNED_LINE) {
        state.savedKeyboardAssignments[reader.keyboardName] = ASSIGNMENT_WINDOW;
    } else if (line == NON_ASSIGNED_LINE) {
        state.savedKeyboardAssignments[reader.keyboardName] = ASSIGNMENT_NONE;
    }
}

void readMouseLine(const std::string& line, Reader& reader, SettingsState& state) {
    if (startsWith(line, MOUSE_PREFIX)) {
        reader.mouseName = restAfter(line, MOUSE_PREFIX);
        return;
    }
    if (reader.mouseName.empty()) {
        return;
    }
    if (startsWith(line, SPEED_BENCHMARK_PREFIX)) {
        const float benchmark = safeStringToFloat(restAfter(line, SPEED_BENCHMARK_PREFIX));
        if (benchmark > 0.05f && benchmark < 30.0f) {
            state.lastSavedMouseBenchmarks[reader.mouseName] = benchmark;
        }
    } else if (startsWith(line, MONITOR_PREFIX) && reader.monitorDataAllowed()) {
        state.mouseResidesOnMonitor[reader.mouseName] = restAfter(line, MONITOR_PREFIX);
    }
}

void readHidLine(const std::string& line, Reader& reader, SettingsState& state) {
    if (startsWith(line, HID_DEVICE_PREFIX)) {
        reader.hidName = restAfter(line, HID_DEVICE_PREFIX);
    } else if (!reader.hidName.empty() && startsWith(line, MONITOR_PREFIX)) {
        state.hidDeviceDescriptionToMonitorDescriptionMap[reader.hidName] =
            restAfter(line, MONITOR_PREFIX);
    }
}

// "monitor: <id> #<n>" with n from 1 to 64, or "#X" / "#x" for an excluded monitor.
void readMonitorLine(const std::string& line, const Reader& reader, SettingsState& state) {
    if (!startsWith(line, MONITOR_PREFIX) || !reader.monitorDataAllowed()) {
        return;
    }
    std::string rest = line.substr(std::char_traits<char>::length(MONITOR_PREFIX));
    trimString(rest, " ");
    const size_t space = rest.find(' ');
    const std::string id = rest.substr(0, space);
    if (id.size() <= 5) {
        return;
    }
    std::string number = space == std::string::npos ? std::string() : rest.substr(space + 1);
    if (number.empty() || number[0] != '#') {
        return;
    }
    number.erase(0, 1);
    trimString(number, " ");
    int32_t position = 0;
    if (parseDecimalInt32(number, position)) {
        if (position >= 1 && position <= 64) {
            state.monitorOrdering.emplace_back(id, position);
        }
    } else if (number == "X" || number == "x") {
        state.monitorOrdering.emplace_back(id, 0);
    }
}

bool prerequisitesMet(const OnOffKey& row, const SettingsState& state) {
    for (const BoolField need : row.needs) {
        if (need != nullptr && !(state.*need)) {
            return false;
        }
    }
    return true;
}

bool readOnOffSetting(const std::string& key, const std::string& value, SettingsState& state) {
    for (const OnOffKey& row : ON_OFF_KEYS) {
        if (key != row.key) {
            continue;
        }
        if (value == "on" && prerequisitesMet(row, state)) {
            state.*row.field = true;
        } else if (value == "off") {
            state.*row.field = false;
        }
        return true;
    }
    return false;
}

bool readMacroSetting(const std::string& key, const std::string& value, SettingsState& state) {
    for (const MacroKey& row : MACRO_KEYS) {
        if (key != row.key) {
            continue;
        }
        int32_t code = 0;
        if (value == "off") {
            state.*row.enabled = false;
        } else if (parseDecimalInt32(value, code)) {
            state.*row.code = code;
        }
        if (state.*row.code > 255) {
            state.*row.code = row.fallbackCode;
        }
        return true;
    }
    return false;
}

void readDelaySetting(const std::string& value, SettingsState& state) {
    int32_t delay = 0;
    if (value == "on") {
        state.runescapeMode = true;
        state.runescapeModeDelayMs = DEFAULT_RUNESCAPE_DELAY_MS;
    } else if (value == "off") {
        state.runescapeMode = false;
    } else if (parseDecimalInt32(value, delay)) {
        state.runescapeMode = true;
        state.runescapeModeDelayMs = delay;
    }
}

void readSettingLine(const std::string& line, Reader& reader, SettingsState& state) {
    const size_t equals = line.find('=');
    std::string key = lowerAscii(equals == std::string::npos ? line : line.substr(0, equals));
    std::string value = lowerAscii(equals == std::string::npos ? line : line.substr(equals + 1));
    trimString(key, " ");
    trimString(value, " ");
    if (key == KEY_DEFAULT_INSTALLATION_TYPE) {
        state.foundDefaultInstallationType = true;
        state.defaultInstallationMulti = value == "multi";
    } else if (key == KEY_INSTALLED_VERSION) {
        reader.installedVersion = value;
    } else if (key == KEY_DELAY_TOUCHSCREEN_INPUT) {
        readDelaySetting(value, state);
    } else if (!readOnOffSetting(key, value, state)) {
        readMacroSetting(key, value, state);
    }
}

void readLine(std::string line, Reader& reader, SettingsState& state) {
    trimString(line, LINE_TRIM);
    if (line.empty() || line[0] == '#') {
        return;
    }
    if (isSectionMarker(line, KEYBOARD_SECTION_START, KEYBOARD_SECTION_END, reader.inKeyboard)) {
        return;
    }
    if (reader.inKeyboard) {
        readKeyboardLine(line, reader, state);
        return;
    }
    if (isSectionMarker(line, MOUSE_SECTION_START, MOUSE_SECTION_END, reader.inMouse)) {
        return;
    }
    if (reader.inMouse) {
        readMouseLine(line, reader, state);
        return;
    }
    if (isSectionMarker(line, HID_SECTION_START, HID_SECTION_END, reader.inHid)) {
        return;
    }
    // HID and monitor lines are also tried as settings: a setting inside those sections counts.
    if (reader.inHid && reader.monitorDataAllowed()) {
        readHidLine(line, reader, state);
    }
    if (isSectionMarker(line, MONITOR_SECTION_START, MONITOR_SECTION_END, reader.inMonitor)) {
        return;
    }
    if (reader.inMonitor) {
        readMonitorLine(line, reader, state);
    }
    readSettingLine(line, reader, state);
}

}  // namespace

SettingsState parseSettingsText(const std::string& text, SettingsState start) {
    SettingsState state = std::move(start);
    state.foundDefaultInstallationType = false;
    state.defaultInstallationMulti = false;
    Reader reader;
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos) {
            end = text.size();
        }
        readLine(text.substr(begin, end - begin), reader, state);
        begin = end + 1;
    }
    return state;
}
