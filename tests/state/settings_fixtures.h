// Device names and settings states shared by the settings tests. Names are those Wine reports
// for its mouse, keyboard and monitor, and Windows-shaped names for further devices.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "state/settings_state.h"

namespace fixtures {

// All names are used as map keys or monitor ids, so each one is distinct. The monitor names are
// far longer than the five characters the reader's monitor lines require.
inline const std::string WINE_MOUSE =
    "\\\\?\\HID#VID_845E&PID_0001#0&0000&0&0#{378de44c-56ef-11d1-bc8c-00a0c91405dd}";
inline const std::string WINE_KEYBOARD =
    "\\\\?\\HID#VID_845E&PID_0002#0&0000&0&0#{884b96c3-56ef-11d1-bc8c-00a0c91405dd}";
inline const std::string WINE_MONITOR =
    "\\\\?\\DISPLAY#Default_Monitor#0000&0000#{E6F07B5F-EE97-4A90-B076-33F57BF4EAA7}";
// MONITOR_1 to MONITOR_3 differ from WINE_MONITOR only in one digit field, which gives distinct
// ids of the same shape.
inline const std::string MONITOR_1 =
    "\\\\?\\DISPLAY#Default_Monitor#0001&0000#{E6F07B5F-EE97-4A90-B076-33F57BF4EAA7}";
inline const std::string MONITOR_2 =
    "\\\\?\\DISPLAY#Default_Monitor#0002&0000#{E6F07B5F-EE97-4A90-B076-33F57BF4EAA7}";
inline const std::string MONITOR_3 =
    "\\\\?\\DISPLAY#Default_Monitor#0003&0000#{E6F07B5F-EE97-4A90-B076-33F57BF4EAA7}";
inline const std::string KEYBOARD_B =
    "\\\\?\\HID#VID_046D&PID_C31C&MI_00#7&1a2b3c4d&0&0000#{884b96c3-56ef-11d1-bc8c-00a0c91405dd}";
inline const std::string KEYBOARD_C =
    "\\\\?\\HID#VID_046D&PID_C31D&MI_00#7&1a2b3c4e&0&0000#{884b96c3-56ef-11d1-bc8c-00a0c91405dd}";
inline const std::string MOUSE_B =
    "\\\\?\\HID#VID_046D&PID_C077#6&3c5e4f&0&0000#{378de44c-56ef-11d1-bc8c-00a0c91405dd}";
// Split over two literals, which the compiler joins into a single string.
inline const std::string MOUSE_C =
    "\\\\?\\HID#VID_046D&PID_C52B&MI_01&Col01#8&2a3b4c5d&0&0000#"
    "{378de44c-56ef-11d1-bc8c-00a0c91405dd}";
inline const std::string TOUCH_A =
    "\\\\?\\HID#VID_0EEF&PID_C000&Col01#7&aa&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";
inline const std::string TOUCH_B =
    "\\\\?\\HID#VID_222A&PID_0001&Col02#7&bb&0&0001#{4d1e55b2-f16f-11cf-88cb-001111000030}";

// A state with every section filled and most settings away from their defaults. Everything in
// it survives a write and a read.
inline SettingsState fullState() {
    SettingsState s;
    s.foundDefaultInstallationType = true;
    s.defaultInstallationMulti = true;
    s.dontReturnKeyboardFocusOnPenUpSameScreen = false;
    s.keyFocusOnPenUp = true;
    s.confineMouseToCurrentScreen = true;
    s.openOnCurrentWorkScreen = true;
    s.runAtLogon = false;
    s.checkForUpdates = false;
    s.showTrayIconOn = false;
    s.dontReturnKeyboardFocusOnMouseMoveSameScreen = true;
    s.hideInactiveCursors = false;
    s.multiKeyboardEnabled = false;
    s.enableLogging = true;
    s.enableScreenSwitchMacro = false;
    // 90 lies inside the 0 to 255 range the reader keeps for macro codes; a larger code would be
    // read back as the macro's fallback key.
    s.pauseMacroIsAltShiftPlus = 90;
    s.runescapeMode = true;
    s.runescapeModeDelayMs = 120;
    s.enableWhenMouseBounded = true;
    // The three values cover every assignment kind the reader produces: a mouse name, "window" and
    // "none".
    s.savedKeyboardAssignments = {
        {WINE_KEYBOARD, WINE_MOUSE}, {KEYBOARD_B, "window"}, {KEYBOARD_C, "none"}};
    // Both values lie strictly between the 0.05 and 30 bounds and are exact in float, so their
    // six-decimal text reads back unchanged.
    s.lastSavedMouseBenchmarks = {{WINE_MOUSE, 1.5f}, {MOUSE_C, 0.25f}};
    s.mouseResidesOnMonitor = {{WINE_MOUSE, WINE_MONITOR}};
    s.hidDeviceDescriptionToMonitorDescriptionMap = {{TOUCH_B, MONITOR_1}, {TOUCH_A, WINE_MONITOR}};
    // Kept in a vector, so order matters. Position 0 is what the reader gives for "#X" or "#x",
    // while it refuses "#0".
    s.monitorOrdering = {{MONITOR_1, 2}, {WINE_MONITOR, 1}, {MONITOR_2, 0}};
    return s;
}

inline std::string readGolden(const std::string& name) {
    // The path is built from this header's own source location, with a golden folder beside it.
    // Binary mode keeps CR bytes as they are, and a file that fails to open yields an empty
    // string.
    const std::filesystem::path path =
        std::filesystem::path(__FILE__).parent_path() / "golden" / name;
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace fixtures
