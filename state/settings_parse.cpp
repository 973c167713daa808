// The settings reader's rules: CONFIG.ini text to settings state. Plain C++; runs on the main
// thread at start-up (and in tests).
#include "state/settings_parse.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "state/settings_format.h"
#include "support/time_and_text.h"

namespace {

// Turns settings text into a SettingsState in two passes. splitLines breaks the text into trimmed
// lines, and sectionsWithEndMarker scans them backward to learn, for each section start, whether
// that section's own end marker comes before another section starts. readLine then feeds each line
// forward through a Reader, which tracks the open section, the current keyboard, mouse and HID
// entry names, and the installed version. Monitor and HID data are read only after an
// installed-version line has been seen, so line order matters.
const char LINE_TRIM[] = " \r\n";

// None must stay first: sectionSlot subtracts one from the enumerator value to index arrays of
// SECTION_COUNT entries, so each other enumerator needs a matching SECTION_MARKERS row.
enum class Section { None, Keyboard, Mouse, Hid, Monitor };

struct SectionMarkers {
    Section section;
    const char* start;
    const char* end;
};

const SectionMarkers SECTION_MARKERS[] = {
    {Section::Keyboard, KEYBOARD_SECTION_START, KEYBOARD_SECTION_END},
    {Section::Mouse, MOUSE_SECTION_START, MOUSE_SECTION_END},
    {Section::Hid, HID_SECTION_START, HID_SECTION_END},
    {Section::Monitor, MONITOR_SECTION_START, MONITOR_SECTION_END},
};
constexpr size_t SECTION_COUNT = sizeof(SECTION_MARKERS) / sizeof(SECTION_MARKERS[0]);

// A marker matches only a whole trimmed line with the same case; trailing text or other casing
// makes it an ordinary line.
Section sectionStartedBy(const std::string& line) {
    for (const SectionMarkers& markers : SECTION_MARKERS) {
        if (line == markers.start) {
            return markers.section;
        }
    }
    return Section::None;
}

Section sectionEndedBy(const std::string& line) {
    for (const SectionMarkers& markers : SECTION_MARKERS) {
        if (line == markers.end) {
            return markers.section;
        }
    }
    return Section::None;
}

// Callers pass only a real section: Keyboard gives 0 and Monitor gives 3.
size_t sectionSlot(Section section) {
    return static_cast<size_t>(section) - 1;
}

// The reader's own state for one run.
struct Reader {
    // Name of the keyboard entry being read; cleared after an assigned-to-mouse line, so lines up
    // to the next keyboard prefix are ignored.
    std::string keyboardName;
    std::string mouseName;
    std::string hidName;
    // Lowercased and trimmed, but only its emptiness is ever tested.
    std::string installedVersion;
    Section open = Section::None;
    bool openHasEndMarker = true;  // its end marker comes before another section starts
    // Set when a section is closed by anything other than its own end marker.
    bool repaired = false;

    bool monitorDataAllowed() const { return !installedVersion.empty(); }
};

// A text shorter than the prefix compares unequal, so short lines never match.
bool startsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// Called only after startsWith matched, so the substr start stays in range.
std::string restAfter(const std::string& line, const char* prefix) {
    std::string rest = line.substr(std::char_traits<char>::length(prefix));
    return trimString(rest, LINE_TRIM);
}

// Only ASCII A to Z change, so keys and values compare case-insensitively in ASCII alone.
std::string lowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// The file's lines, trimmed; CR LF, LF and CR alone each end a line.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find_first_of("\r\n", begin);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(begin, end - begin);
        lines.push_back(trimString(line, LINE_TRIM));
        begin = end + 1;
        // Example "a\r\nb\rc\n": CR at 1 gives "a" and the LF at 2 is skipped, CR at 4 gives "b",
        // LF at 6 gives "c", and begin reaches the size, so no empty last line is added.
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') {
            ++begin;
        }
    }
    return lines;
}

// For each line that starts a section: whether that section's end marker follows before any
// other section starts. One pass from the end of the file.
std::vector<bool> sectionsWithEndMarker(const std::vector<std::string>& lines) {
    constexpr size_t NEVER = SIZE_MAX;
    size_t nextEnd[SECTION_COUNT];
    size_t nextStart[SECTION_COUNT];
    std::fill(std::begin(nextEnd), std::end(nextEnd), NEVER);
    std::fill(std::begin(nextStart), std::end(nextStart), NEVER);
    std::vector<bool> hasEndMarker(lines.size(), false);
    // Walking backward, nextEnd and nextStart hold the nearest later line index of each section's
    // end and start markers.
    for (size_t i = lines.size(); i-- > 0;) {
        const Section started = sectionStartedBy(lines[i]);
        if (started != Section::None) {
            size_t nextOtherStart = NEVER;
            for (size_t slot = 0; slot < SECTION_COUNT; ++slot) {
                if (slot != sectionSlot(started)) {
                    nextOtherStart = std::min(nextOtherStart, nextStart[slot]);
                }
            }
            // Example: mouse start at 0, keyboard start at 1, mouse end at 2. At 1 the keyboard
            // has no later end, since NEVER < NEVER is false. At 0 the mouse end at 2 lies after
            // the keyboard start at 1, so both are false.
            hasEndMarker[i] = nextEnd[sectionSlot(started)] < nextOtherStart;
            // Updated only after the check, so a repeated start of the same section is not counted
            // as another section.
            nextStart[sectionSlot(started)] = i;
            continue;
        }
        const Section ended = sectionEndedBy(lines[i]);
        if (ended != Section::None) {
            nextEnd[sectionSlot(ended)] = i;
        }
    }
    return hasEndMarker;
}

void readKeyboardLine(const std::string& line, Reader& reader, SettingsState& state) {
    if (startsWith(line, KEYBOARD_PREFIX)) {
        reader.keyboardName = restAfter(line, KEYBOARD_PREFIX);
        return;
    }
    // Lines before any keyboard-prefix line, or after an assigned-to-mouse line closed the entry,
    // are dropped. Window and none lines keep the entry open, so a later line can overwrite them.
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
        // The writer leaves the benchmark line out for an uncalibrated mouse; the entry (and its
        // monitor) is kept all the same. An earlier entry of the same name keeps its value.
        if (!reader.mouseName.empty()) {
            state.lastSavedMouseBenchmarks.emplace(reader.mouseName, UNCALIBRATED_BENCHMARK);
        }
        return;
    }
    if (reader.mouseName.empty()) {
        return;
    }
    if (startsWith(line, SPEED_BENCHMARK_PREFIX)) {
        const double benchmark = safeStringToDouble(restAfter(line, SPEED_BENCHMARK_PREFIX));
        // A value outside the open range leaves the entry's earlier benchmark. operator[] lets a
        // later valid line overwrite an earlier one, unlike the emplace above.
        if (benchmark > BENCHMARK_LOWER_BOUND && benchmark < BENCHMARK_UPPER_BOUND) {
            state.lastSavedMouseBenchmarks[reader.mouseName] =
                storableBenchmark(static_cast<float>(benchmark));
        }
    } else if (startsWith(line, MONITOR_PREFIX) && reader.monitorDataAllowed()) {
        state.mouseResidesOnMonitor[reader.mouseName] = restAfter(line, MONITOR_PREFIX);
    }
}
// The caller runs this only when monitor data is allowed. The name lasts until the next HID
// prefix, and with several monitor lines the last one wins.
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
    // Ids of five characters or fewer are dropped.
    if (id.size() <= 5) {
        return;
    }
    // Everything after the first space is the number part. Example: "ABCDEFG #12" gives id
    // "ABCDEFG" and 12 and is appended. "#0" and "#65" are dropped, "#x" appends 0, and repeated
    // ids are appended again.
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

// Null entries in needs are skipped. Each needed switch must already be true, from start or an
// earlier line, so a prerequisite set later in the file comes too late.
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
        // An "on" whose prerequisites are unmet, or any value other than on and off, leaves the
        // field as it was. A known key still returns true, so no other table is tried.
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
        // "off" disables the macro but keeps its code, and a number sets the code without enabling
        // it.
        if (value == "off") {
            state.*row.enabled = false;
        } else if (parseDecimalInt32(value, code)) {
            state.*row.code = code;
        }
        // Runs for every value, so a code above 255 from start is also replaced. Example: "300"
        // stores 300, then fallbackCode.
        if (state.*row.code > 255) {
            state.*row.code = row.fallbackCode;
        }
        return true;
    }
    return false;
}

void readDelaySetting(const std::string& value, SettingsState& state) {
    int32_t delay = 0;
    // "on" also resets the delay to the default; a number turns the mode on with that delay.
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
    // Without '=', key and value are both the whole line, so a bare line matches no on/off or
    // macro value.
    std::string key = lowerAscii(equals == std::string::npos ? line : line.substr(0, equals));
    std::string value = lowerAscii(equals == std::string::npos ? line : line.substr(equals + 1));
    trimString(key, " ");
    trimString(value, " ");
    if (key == KEY_DEFAULT_INSTALLATION_TYPE) {
        state.foundDefaultInstallationType = true;
        // Any other value means not multi, yet the type still counts as found.
        state.defaultInstallationMulti = value == "multi";
    } else if (key == KEY_INSTALLED_VERSION) {
        reader.installedVersion = value;
    } else if (key == KEY_DELAY_TOUCHSCREEN_INPUT) {
        readDelaySetting(value, state);
    } else if (!readOnOffSetting(key, value, state)) {
        readMacroSetting(key, value, state);
    }
}

// A line that names a known setting: a key from the key table and "=".
bool isSettingLine(const std::string& line) {
    const size_t equals = line.find('=');
    // Unlike readSettingLine, a line without '=' is never a setting here. The keys tested must
    // stay the same as those readSettingLine handles.
    if (equals == std::string::npos) {
        return false;
    }
    std::string key = lowerAscii(line.substr(0, equals));
    trimString(key, " ");
    if (key == KEY_DEFAULT_INSTALLATION_TYPE || key == KEY_INSTALLED_VERSION ||
        key == KEY_DELAY_TOUCHSCREEN_INPUT) {
        return true;
    }
    for (const OnOffKey& row : ON_OFF_KEYS) {
        if (key == row.key) {
            return true;
        }
    }
    for (const MacroKey& row : MACRO_KEYS) {
        if (key == row.key) {
            return true;
        }
    }
    return false;
}

// Section markers: true when the line was one. A start marker ends a section that is still open
// (it lacks its end marker); an end marker closes only its own section.
bool readSectionMarker(const std::string& line, bool hasEndMarker, Reader& reader) {
    const Section started = sectionStartedBy(line);
    if (started != Section::None) {
        // A start of another open section marks a repair; restarting the same section does not.
        if (reader.open != Section::None && reader.open != started) {
            reader.repaired = true;
        }
        reader.open = started;
        reader.openHasEndMarker = hasEndMarker;
        return true;
    }
    const Section ended = sectionEndedBy(line);
    if (ended == Section::None) {
        return false;
    }
    // An end marker of a section that is not open is consumed and ignored.
    if (ended == reader.open) {
        reader.open = Section::None;
    }
    return true;
}

void readLine(const std::string& line, bool hasEndMarker, Reader& reader, SettingsState& state) {
    // Only a '#' in the first column makes a comment, so monitor lines with "#n" later in the line
    // are kept.
    if (line.empty() || line[0] == '#') {
        return;
    }
    if (readSectionMarker(line, hasEndMarker, reader)) {
        return;
    }
    const bool entrySection = reader.open == Section::Keyboard || reader.open == Section::Mouse;
    // Only keyboard and mouse sections close this way; the setting line then falls through the
    // switch's None case and is read as a setting.
    if (entrySection && !reader.openHasEndMarker && isSettingLine(line)) {
        // A keyboard or mouse section that never ends stops at the first setting after it.
        reader.open = Section::None;
        reader.repaired = true;
    }
    // Keyboard and mouse lines return here and are never read as settings; HID, monitor and
    // unsectioned lines go on to readSettingLine.
    switch (reader.open) {
        case Section::Keyboard:
            readKeyboardLine(line, reader, state);
            return;
        case Section::Mouse:
            readMouseLine(line, reader, state);
            return;
        case Section::Hid:
            // HID and monitor lines are also tried as settings: a setting inside them counts.
            if (reader.monitorDataAllowed()) {
                readHidLine(line, reader, state);
            }
            break;
        case Section::Monitor:
            readMonitorLine(line, reader, state);
            break;
        case Section::None:
            break;
    }
    readSettingLine(line, reader, state);
}

}  // namespace

SettingsState parseSettingsText(const std::string& text, SettingsState start,
                                bool* sectionsRepaired) {
    // Start values and map entries carry over, and the file adds to or overwrites them; only the
    // installation-type flags are reset.
    SettingsState state = std::move(start);
    state.foundDefaultInstallationType = false;
    state.defaultInstallationMulti = false;
    Reader reader;
    const std::vector<std::string> lines = splitLines(text);
    // Computed for all lines before reading, since a section's end depends on lines that come
    // after it.
    const std::vector<bool> hasEndMarker = sectionsWithEndMarker(lines);
    for (size_t i = 0; i < lines.size(); ++i) {
        readLine(lines[i], hasEndMarker[i], reader, state);
    }
    if (reader.open != Section::None) {
        reader.repaired = true;  // the file ends inside a section
    }
    if (sectionsRepaired != nullptr) {
        *sectionsRepaired = reader.repaired;
    }
    return state;
}
