// The settings writer's rules: settings state to CONFIG.ini text. Plain C++; runs on the thread
// that saves (main, configuration, shutdown or benchmark-save thread).
#include "state/settings_build.h"

#include <algorithm>
#include <cstdio>

#include "state/settings_format.h"

namespace {

const char* onOff(bool value) {
    return value ? "ON" : "OFF";
}

// "%f" prints six decimals, so 1.5 becomes "1.500000"; snprintf never writes past the 64 bytes.
std::string benchmarkText(float benchmark) {
    char buffer[64] = {};
    std::snprintf(buffer, sizeof(buffer), "%f", static_cast<double>(benchmark));
    return buffer;
}

// Accumulates the whole file in one string, each line ended by LF; take moves the text out, so it
// is called once, at the end.
class Writer {
  public:
    void line(const std::string& text) {
        text_ += text;
        text_ += '\n';
    }
    void setting(const char* key, const std::string& value) {
        line(std::string(key) + "=" + value);
    }
    std::string take() { return std::move(text_); }

  private:
    std::string text_;
};

// The first on/off pass skips rows written only when on; the second pass writes just those rows
// that are true, always as ON, so an off value of such a row leaves no line at all.
void writeSettingsBlock(Writer& out, const SettingsState& state,
                        const std::string& installedVersion) {
    out.setting(KEY_DEFAULT_INSTALLATION_TYPE,
                state.defaultInstallationMulti ? "MULTI" : "CLASSIC");
    for (const OnOffKey& row : ON_OFF_KEYS) {
        if (!row.writtenOnlyWhenOn) {
            out.setting(row.key, onOff(state.*row.field));
        }
    }
    out.setting(KEY_INSTALLED_VERSION, installedVersion);
    for (const MacroKey& row : MACRO_KEYS) {
        // An enabled macro writes its code in decimal, such as "=81"; a disabled one writes OFF,
        // and its code does not appear in the file.
        out.setting(row.key, state.*row.enabled ? std::to_string(state.*row.code) : "OFF");
    }
    // The delay line is written only in runescape mode; otherwise the key is absent from the file.
    if (state.runescapeMode) {
        out.setting(KEY_DELAY_TOUCHSCREEN_INPUT, std::to_string(state.runescapeModeDelayMs));
    }
    for (const OnOffKey& row : ON_OFF_KEYS) {
        if (row.writtenOnlyWhenOn && state.*row.field) {
            out.setting(row.key, onOff(true));
        }
    }
}

// Sections of entries: start marker, each entry after an empty line, an empty line, end marker.
template <typename Entries, typename WriteEntry>
void writeSection(Writer& out, const char* start, const char* end, const Entries& entries,
                  WriteEntry writeEntry) {
    // An empty container still gives the start marker, one empty line and the end marker.
    out.line(start);
    for (const auto& entry : entries) {
        out.line("");
        writeEntry(entry);
    }
    out.line("");
    out.line(end);
}

void writeKeyboardSection(Writer& out, const SettingsState& state) {
    writeSection(out, KEYBOARD_SECTION_START, KEYBOARD_SECTION_END, state.savedKeyboardAssignments,
                 [&out](const auto& entry) {
                     out.line(std::string(KEYBOARD_PREFIX) + " " + entry.first);
                     // The value is compared with the two sentinels; anything else is written as
                     // the name of a mouse.
                     if (entry.second == ASSIGNMENT_WINDOW) {
                         out.line(WINDOW_ASSIGNED_LINE);
                     } else if (entry.second == ASSIGNMENT_NONE) {
                         out.line(NON_ASSIGNED_LINE);
                     } else {
                         out.line(std::string(ASSIGNED_TO_MOUSE_PREFIX) + " " + entry.second);
                     }
                 });
}

void writeMouseSection(Writer& out, const SettingsState& state) {
    writeSection(
        out, MOUSE_SECTION_START, MOUSE_SECTION_END, state.lastSavedMouseBenchmarks,
        [&out, &state](const auto& entry) {
            out.line(std::string(MOUSE_PREFIX) + " " + entry.first);
            // The benchmark is clamped first, so 0.01 is written as 0.050001, while NaN or exactly
            // 1.0 gives no speed line.
            const float benchmark = storableBenchmark(entry.second);
            if (benchmark != UNCALIBRATED_BENCHMARK) {
                out.line(std::string(SPEED_BENCHMARK_PREFIX) + " " + benchmarkText(benchmark));
            }
            // The monitor line appears only for a mouse with an entry in mouseResidesOnMonitor,
            // looked up by the same name.
            const auto monitor = state.mouseResidesOnMonitor.find(entry.first);
            if (monitor != state.mouseResidesOnMonitor.end()) {
                out.line(std::string(MONITOR_PREFIX) + " " + monitor->second);
            }
        });
}

void writeHidSection(Writer& out, const SettingsState& state) {
    // Sorted by name so that the same state always gives the same file.
    std::vector<std::pair<std::string, std::string>> entries(
        state.hidDeviceDescriptionToMonitorDescriptionMap.begin(),
        state.hidDeviceDescriptionToMonitorDescriptionMap.end());
    // The pairs sort by device name, then by monitor.
    std::sort(entries.begin(), entries.end());
    writeSection(out, HID_SECTION_START, HID_SECTION_END, entries, [&out](const auto& entry) {
        out.line(std::string(HID_DEVICE_PREFIX) + " " + entry.first);
        out.line(std::string(MONITOR_PREFIX) + " " + entry.second);
    });
}

// A linear scan over monitorOrdering for each connected monitor.
bool isOrdered(const SettingsState& state, const std::string& id) {
    return std::any_of(state.monitorOrdering.begin(), state.monitorOrdering.end(),
                       [&id](const auto& entry) { return entry.first == id; });
}

void writeMonitorSection(Writer& out, const SettingsState& state,
                         const std::vector<std::string>& connectedMonitorIds) {
    const std::string prefix = std::string(MONITOR_PREFIX) + " ";
    out.line(MONITOR_SECTION_START);
    out.line("");
    for (const auto& [id, position] : state.monitorOrdering) {
        // A positive position is written as " #3"; zero or a negative position is written as "
        // #X".
        out.line(prefix + id + (position > 0 ? " #" + std::to_string(position) : " #X"));
    }
    // Connected monitors already listed in monitorOrdering are not repeated; the others follow
    // unnumbered, in connectedMonitorIds order.
    for (const std::string& id : connectedMonitorIds) {
        if (!isOrdered(state, id)) {
            out.line(prefix + id);
        }
    }
    out.line("");
    out.line(MONITOR_SECTION_END);
}

}  // namespace

std::string buildSettingsText(const SettingsState& state,
                              const std::vector<std::string>& connectedMonitorIds,
                              const std::string& installedVersion) {
    Writer out;
    writeSettingsBlock(out, state, installedVersion);
    // One empty line separates the block and each section from the next.
    out.line("");
    writeKeyboardSection(out, state);
    out.line("");
    writeMouseSection(out, state);
    out.line("");
    writeHidSection(out, state);
    out.line("");
    writeMonitorSection(out, state, connectedMonitorIds);
    return out.take();
}

std::string withCrLfLineEnds(const std::string& text) {
    std::string result;
    // The reserve allows about one added CR per 16 characters; text with more line ends simply
    // grows the string.
    result.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n') {
            result += '\r';
        }
        result += c;
    }
    return result;
}
