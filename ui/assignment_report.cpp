// The View Keyboard Assignments report; see assignment_report.h.
#include "ui/assignment_report.h"

#include <algorithm>
#include <mutex>

#include "state/device_slots.h"
#include "state/globals.h"
#include "support/device_description.h"

namespace {

// Each closing rule ends in "\r\n" like every other line of the report; the long rule heads the
// pending, keyboard and mouse sections, the short one only the active section.
const char* const SHORT_RULE = "------------------------------------\r\n";
const char* const LONG_RULE = "------------------------------------------------\r\n";

// Every loop bound over the keyboard and mouse slot arrays in this file comes from here, so the
// snapshot and the reset walk the same number of slots.
int32_t registeredCount(const std::atomic<int32_t>& count) {
    return boundedCount(count);
}

// The index of the first entry equal to name, or -1.
int32_t indexOf(const std::vector<std::string>& names, const std::string& name) {
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? -1 : static_cast<int32_t>(found - names.begin());
}

// A mouse index outside the copied list gives an empty name instead of an out-of-range read, e.g.
// index 5 with three mice registered.
std::string mouseName(const AssignmentReportState& state, int32_t mouse) {
    return mouse >= 0 && mouse < static_cast<int32_t>(state.mice.size()) ? state.mice[mouse] : "";
}

// The branches are checked in order: Multi-Mouse off overrides any stored pairing and drops the
// "provisionally" wording; -2 is window-assigned, any other negative is non-assigned, and a
// non-negative value names a mouse. E.g. assignedToMouse 1 and solid false gives "Is provisionally
// assigned to mouse (1):" and mouse 1's parsed name.
void appendActiveKeyboard(std::string& out, const AssignmentReportState& state, size_t k) {
    const ReportKeyboard& keyboard = state.keyboards[k];
    const std::string provisionally = keyboard.solid ? "" : "provisionally ";
    out += "Keyboard (" + std::to_string(k) + "):\r\n" + parseDeviceString(keyboard.name) + "\r\n";
    if (!state.multiMouseEnabled) {
        out += "Is window-assigned (Multi-Mouse is not enabled).\r\n";
    } else if (keyboard.assignedToMouse == -2) {
        out += "Is " + provisionally + "window-assigned\r\n";
    } else if (keyboard.assignedToMouse < 0) {
        out += "Is " + provisionally + "non-assigned\r\n";
    } else {
        out += "Is " + provisionally + "assigned to mouse (" +
               std::to_string(keyboard.assignedToMouse) + "):\r\n" +
               parseDeviceString(mouseName(state, keyboard.assignedToMouse)) + "\r\n";
    }
    out += "\r\n";
}

// Lists one saved pairing unless it is the keyboard's active pairing; whether it was listed.
bool appendPendingEntry(std::string& out, const AssignmentReportState& state,
                        const std::vector<std::string>& keyboardNames, const std::string& keyboard,
                        const std::string& value) {
    // A saved pairing may name a keyboard that is not registered now; i is then -1 and the entry
    // is listed without an index.
    const int32_t i = indexOf(keyboardNames, keyboard);
    if (i >= 0) {
        const int32_t m = state.keyboards[i].assignedToMouse;
        // Only a pairing to a mouse can be skipped; a saved "window" or "none" is listed even when
        // the keyboard is currently window-assigned or non-assigned.
        if (m >= 0 && mouseName(state, m) == value) {
            return false;
        }
    }
    out += "Keyboard" + (i >= 0 ? " (" + std::to_string(i) + ")" : std::string()) + ":\r\n" +
           parseDeviceString(keyboard) + "\r\n";
    if (value == "window") {
        out += "Is (pending) window-assigned\r\n";
    } else if (value == "none") {
        out += "Is (pending) non-assigned\r\n";
    } else {
        // The mouse number is shown only if a registered mouse has exactly this name.
        const int32_t j = indexOf(state.mice, value);
        out += "Is (pending) assigned to mouse" +
               (j >= 0 ? " (" + std::to_string(j) + ")" : std::string()) + ":\r\n" +
               parseDeviceString(value) + "\r\n";
    }
    out += "\r\n";
    return true;
}

}  // namespace

// The keyboard and mouse counts are read before their locks are taken, and the three containers
// are copied under separate locks, so each part reflects its own moment.
AssignmentReportState snapshotAssignmentReportState() {
    AssignmentReportState state;
    state.multiMouseEnabled = multiMouseEnabled;
    const int32_t keyboards = registeredCount(keyboardCount);
    {
        std::lock_guard<std::mutex> lock(keyboardNamesMutex);
        for (int32_t k = 0; k < keyboards; ++k) {
            state.keyboards.push_back(ReportKeyboard{keyboardNames[k],
                                                     keyboardAssignedToMouse[k].load(),
                                                     keyboardAssignedToMouseSolid[k].load()});
        }
    }
    const int32_t mice = registeredCount(mouseCount);
    {
        std::lock_guard<std::mutex> lock(mouseNamesMutex);
        // Copies the first `mice` entries of the name array, in slot order, so state.mice[m] is
        // mouse m.
        state.mice.assign(mouseNames, mouseNames + mice);
    }
    {
        std::lock_guard<std::mutex> lock(savedKeyboardAssignmentsMutex);
        state.savedKeyboardAssignments = savedKeyboardAssignments;
    }
    return state;
}

std::string buildKeyboardAssignmentReport(const AssignmentReportState& state) {
    std::string out = std::string("Active Keyboard Assignments\r\n") + SHORT_RULE;
    // The section heading is still written; only the notice replaces the entries.
    if (state.keyboards.empty()) {
        out += "Currently there are no keyboards registered.\r\n\r\n";
    }
    for (size_t k = 0; k < state.keyboards.size(); ++k) {
        appendActiveKeyboard(out, state, k);
    }
    out += "\r\n";

    out += std::string("Inactive (pending) keyboard assignments\r\n") + LONG_RULE;
    // The names are gathered once so each pending entry can look up its keyboard's index.
    std::vector<std::string> keyboardNames;
    for (const ReportKeyboard& keyboard : state.keyboards) {
        keyboardNames.push_back(keyboard.name);
    }
    bool anyPending = false;
    // The map is ordered by key, so pending entries appear sorted by keyboard name.
    for (const auto& [keyboard, value] : state.savedKeyboardAssignments) {
        // The non-short-circuit |= calls appendPendingEntry for every entry; any single listed
        // entry suppresses the "no pending" notice below.
        anyPending |= appendPendingEntry(out, state, keyboardNames, keyboard, value);
    }
    if (!anyPending) {
        out += "There are currently no inactive (pending) keyboard assignments.\r\n\r\n";
    }
    out += "\r\n";

    if (!state.keyboards.empty()) {
        out += std::string("Keyboard Information\r\n") + LONG_RULE;
        for (size_t k = 0; k < state.keyboards.size(); ++k) {
            out += "Keyboard " + std::to_string(k) + " --> " +
                   parseDeviceString(state.keyboards[k].name) + "\r\n";
        }
        out += "\r\n\r\n";
    }
    if (!state.mice.empty()) {
        out += std::string("Mouse Information\r\n") + LONG_RULE;
        for (size_t m = 0; m < state.mice.size(); ++m) {
            out +=
                "Mouse " + std::to_string(m) + " --> " + parseDeviceString(state.mice[m]) + "\r\n";
        }
        out += "\r\n\r\n";
    }
    return out;
}

// Only the first registered slots are cleared; slots beyond the count keep their values.
void forgetAllKeyboardAssignments() {
    const int32_t keyboards = registeredCount(keyboardCount);
    for (int32_t k = 0; k < keyboards; ++k) {
        keyboardAssignedToMouse[k] = -1;
        keyboardAssignedToMouseSolid[k] = false;
        kbKeystrokeCount[k] = 0;
    }
    {
        std::lock_guard<std::mutex> lock(savedKeyboardAssignmentsMutex);
        savedKeyboardAssignments.clear();
    }
    const int32_t mice = registeredCount(mouseCount);
    // With every registered keyboard just set to -1, no index matches, so each registered mouse
    // ends with mouseHasSomeKeyboard false.
    for (int32_t m = 0; m < mice; ++m) {
        bool paired = false;
        for (int32_t k = 0; k < keyboards; ++k) {
            paired |= keyboardAssignedToMouse[k].load() == m;
        }
        mouseHasSomeKeyboard[m] = paired;
    }
}
