// Help texts of the configuration window's controls and of the View Keyboard Assignments
// window, shown in their tooltips.
#pragma once

#include <string>

// Declared extern, so every file that includes this header shares one definition of each string
// rather than getting a copy of its own.
extern const std::string RUN_AT_LOGON_HELP_TEXT;
extern const std::string SEPARATE_MOUSE_AND_TOUCH_HELP_TEXT;
extern const std::string RETURN_KEYBOARD_FOCUS_HELP_TEXT;
extern const std::string INSTANT_KEYBOARD_FOCUS_HELP_TEXT;
extern const std::string CONFINE_MOUSE_BUTTON_HELP_TEXT;
extern const std::string OPEN_ON_CURRENT_WORK_SCREEN_HELP_TEXT;
extern const std::string CONFIGURE_SCREEN_SWITCH_HELP_TEXT;
extern const std::string PROGRAM_PAUSED_HELP_TEXT;
extern const std::string CHECK_FOR_UPDATES_HELP_TEXT;
extern const std::string TOUCH_UNLESS_SAME_MONITOR_HELP_TEXT;
extern const std::string MULTI_MOUSE_ENABLED_HELP_TEXT;
extern const std::string RETURN_WINDOW_FOCUS_ON_MOUSE_MOVE_HELP_TEXT;
extern const std::string MOUSE_UNLESS_SAME_MONITOR_HELP_TEXT;
extern const std::string HIDE_INACTIVE_MOUSE_POINTERS_HELP_TEXT;
extern const std::string MULTI_KEYBOARD_ENABLED_HELP_TEXT;
extern const std::string VIEW_KEYBOARD_ASSIGNMENTS_HELP_TEXT;
extern const std::string ASSIGN_KEYBOARDS_HELP_TEXT;
// The tooltip of the question-mark icon in the View Keyboard Assignments window, attached by its
// createControls through initTooltip.
extern const std::string ASSIGN_KEYBOARDS_WINDOW_HELP_TEXT;
extern const std::string SHOW_TRAY_ICON_HELP_TEXT;
