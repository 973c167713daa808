// The help texts, word for word as the tooltips show them.
#include "ui/help_texts.h"

#include "support/product_site.h"

// These globals are built at dynamic initialization, so code that runs before this file's static
// initialization, such as another file's static initializer, must not read them.
const std::string RUN_AT_LOGON_HELP_TEXT =
    "Run Corvane when you log on to your computer.\n\nUncheck this if you prefer to start "
    "Corvane manually via the menu or desktop shortcuts.\n\nNote - this option is not "
    "available in portable mode.\n";
// Tooltips only break lines at these "\n" when they have a greatest width, which layOutTooltip
// gives them.
const std::string SEPARATE_MOUSE_AND_TOUCH_HELP_TEXT =
    "This is the core functionality of Corvane.\n\nBy default on Windows, touching a "
    "touchscreen will cause the mouse pointer to move to the point of touch. By enabling "
    "this option, the pointer will resume from the last mouse movement location "
    "instead.\n\nThis allows you to use your mouse and touchscreen more "
    "independently.\n\nThis is particularly useful if you are using a secondary touchscreen "
    "as a control panel while also controlling your main monitor via a mouse.\n";
// The text is shown as it stands; changing it changes only what the tooltip says, not what the
// option does.
const std::string RETURN_KEYBOARD_FOCUS_HELP_TEXT =
    "Enable this option to ensure that touching your touchscreen will not result in "
    "subsequent key presses being re-focussed to the touched window. Instead they will be "
    "sent to the original window as they would have before the touchscreen press.\n\nThis "
    "makes your touchscreen behave more like an independent device. We recommend this "
    "functionality unless there is a specific reason to disable it.\n";
// The blank lines between paragraphs come from the doubled "\n".
const std::string INSTANT_KEYBOARD_FOCUS_HELP_TEXT =
    "If you find that you have to press a key twice for it to register on the original "
    "window after using the touchscreen, try enabling this option.\n\nWhen enabled, keyboard "
    "focus is restored the moment you lift your finger off the touchscreen.\n\nIf you don't "
    "need it, we recommend keeping this off to prevent certain aesthetic issues caused by "
    "window borders flickering in and out of focus when using the touchscreen.\n\nThis "
    "option will only improve your user experience if you have a particular problem with "
    "keyboard events not being registered as expected.\n";
// The Alt+Q named here is only text; the macro actually used is whatever is configured.
const std::string CONFINE_MOUSE_BUTTON_HELP_TEXT =
    "Enable this to confine your mouse pointer to one monitor at a time.\n\nRather than "
    "moving freely between screens, this option allows you to switch the pointer between "
    "screens by pressing Alt+Q (or another user-defined macro).\n\nEnabling this helps to "
    "ensure that your touchscreen behaves more like a separate device to your main work "
    "screen.\n";
// This is the longest text, so its tooltip is the tallest at the greatest width layOutTooltip
// sets.
const std::string OPEN_ON_CURRENT_WORK_SCREEN_HELP_TEXT =
    "Enable this setting to ensure that if you open a new application or window, it will be "
    "positioned on the monitor you are currently interacting with. Likewise, when you "
    "restore a minimised window by clicking it in the taskbar, it will be restored to "
    "monitor with which you are currently interacting.\n\nBy default, Microsoft Windows will "
    "always open and restore new windows either to the primary monitor or to the same "
    "monitor that they last appeared on. Most Windows users would prefer that they open or "
    "restore to the monitor where the click or touch took place instead.\n\nLimitation: This "
    "feature does not work with every application in every case. It should work in most "
    "cases though.\n\nNote: You might need to 'prime' your touchscreen(s) before this "
    "feature will work. To do this, simply touch the touchscreen anywhere other than the "
    "taskbar. You only need to do this once. You do not need to do this each time you "
    "restart your computer or Corvane unless you change your monitor setup.\n\nWhile not "
    "enabled by default, we recommend enabling this feature as it significantly improves the "
    "user experience when working with multiple monitors.\n";
// The configuration file and the online manual named here are referred to in words only; nothing
// links to them.
const std::string CONFIGURE_SCREEN_SWITCH_HELP_TEXT =
    "Configure the macro which you would like to use to switch between screens.\n\nChoose "
    "'none' to disable the macro.\n\nAlt + Q is a good choice as it is unlikely to interfere "
    "with other program macros or Windows macros.\n\nYou can configure the order of monitors "
    "and exclude specific monitors from the switching sequence by editing the config file. "
    "Please see the online user manual if you wish to do this.\n";
// This is the short macro text; its two paragraphs end in "\n" like the texts above it.
const std::string PROGRAM_PAUSED_HELP_TEXT =
    "Configure the macro which you would like to use to toggle this program active / "
    "disabled.\n\nChoose 'none' to disable the macro.\n";
// Unlike the others, this text is put together from PRODUCT_WEB_SITE at start-up, so it changes
// with that constant.
const std::string CHECK_FOR_UPDATES_HELP_TEXT =
    "When enabled, a notification will appear in this configurator window when an update is "
    "available from " +
    std::string(PRODUCT_WEB_SITE) + ".\n";
// From here on, paragraphs are split with "\r\n\r\n" while each text still ends with a lone "\n".
// Both kinds of break appear as new lines in the tooltip.
const std::string TOUCH_UNLESS_SAME_MONITOR_HELP_TEXT =
    "When enabled, we do not return window focus when resuming mouse movement after a touch "
    "event on the same monitor as the mouse.\r\n\r\nIn most cases, We recommend turning this "
    "option on.\n";
// The 'Confine Mouse' option named in this text is the one described by
// CONFINE_MOUSE_BUTTON_HELP_TEXT.
const std::string MULTI_MOUSE_ENABLED_HELP_TEXT =
    "Enabling this option gives you a separate pointer for each mouse connected to your "
    "computer. These pointers move independently.\r\n\r\nNote that using buttons on one "
    "mouse will temporarily block buttons on other mice.\r\n\r\nYou can confine each mouse "
    "pointer to its own monitor using the 'Confine Mouse' option, and move it to a different "
    "monitor using the screen switch macro.\n";
// The line breaks use the same "\r\n\r\n" paragraph split as the other multi-mouse texts.
const std::string RETURN_WINDOW_FOCUS_ON_MOUSE_MOVE_HELP_TEXT =
    "Enabling this option ensures that whenever a mouse is moved or clicked, the window last "
    "focussed by that mouse is brought back into focus.\r\n\r\nWe recommend enabling this "
    "for usability and convenience.\n";
// This text pairs with TOUCH_UNLESS_SAME_MONITOR_HELP_TEXT: the same-monitor rule is applied here
// to switching between mice rather than to touch.
const std::string MOUSE_UNLESS_SAME_MONITOR_HELP_TEXT =
    "When enabled, we do not return window focus when switching from one mouse to another if "
    "both mouse pointers are on the same monitor.\r\n\r\nThis is not enabled by default, but "
    "you may find that it improves your experience.\n";
// The five minutes is only stated here; this text sets no timeout, so it must be edited along with
// whatever timeout hides the pointers.
const std::string HIDE_INACTIVE_MOUSE_POINTERS_HELP_TEXT =
    "When enabled, mouse pointers are hidden after 5 minutes of inactivity.\r\n\r\nThis is "
    "enabled by default, but you may prefer to disable it.\n";
// The button named in quotes is referred to by its caption, so a renamed button leaves this text
// out of date.
const std::string MULTI_KEYBOARD_ENABLED_HELP_TEXT =
    "Enabling this option separates your keyboards, allowing each keyboard to focus on its "
    "own window or application.\r\n\r\nYou can assign each keyboard to a mouse using the "
    "'Assign Keyboards / Mouse Pairings' button. You can also make keyboards window "
    "assigned, in which case each keyboard will resume focus from the window it was most "
    "recently typing into.\n";
// This text describes the list of assignments; ASSIGN_KEYBOARDS_WINDOW_HELP_TEXT describes the
// window that shows it.
const std::string VIEW_KEYBOARD_ASSIGNMENTS_HELP_TEXT =
    "View the list of keyboard assignments. This indicates which mouse each keyboard is "
    "assigned to, if any.\r\n\r\nHere you can also view identifiers for connected keyboards "
    "and mice, as well as view saved keyboard assignments which are not currently active.\n";
// Unlike its neighbours, this text has a single paragraph and no line breaks before its final
// "\n".
const std::string ASSIGN_KEYBOARDS_HELP_TEXT =
    "Use this to pair your keyboards with your mice. Note that provisional assignments are "
    "made automatically, but these might not be the assignments you want. Using this tool, "
    "you can easily configure which mouse should match each keyboard. You can also choose to "
    "make a keyboard 'window assigned', or not have any assignment at all.\n";
// This is the longest of the multi-keyboard texts, with five paragraphs separated by "\r\n\r\n".
const std::string ASSIGN_KEYBOARDS_WINDOW_HELP_TEXT =
    "In the window below you can find information about which mouse each keyboard is "
    "assigned to.\r\n\r\nYou can also see the device identifier for each keyboard and mouse "
    "ID. Note that although the mouse and keyboard IDs may seem to change on reboot, the "
    "pairings should remain identical when considering device identifiers, ensuring your "
    "devices remain paired after reboot. Please note that this only applies to assignments "
    "which are not marked 'provisional'.\r\n\r\nYou can also 'Window-assign' a keyboard. "
    "This means that rather being paired with a mouse, it instead will always resume typing "
    "from the last window on which it was focussed. This allows you to have multiple "
    "keyboards without necessarily having multiple mice.\r\n\r\nTo remove all keyboard "
    "assignments, click the 'Erase All Assignments' button. You can pair keyboards with mice "
    "or set them to 'window assigned' using the 'Assign Keyboards' button.\n";
// This is the only text with no final "\n", so its tooltip ends directly after the last sentence.
const std::string SHOW_TRAY_ICON_HELP_TEXT =
    "Show the Corvane tray icon in the system tray. The tray icon gives easy access to the "
    "GUI, and allows you to convenient exit Corvane. We recommend keeping it enabled, but "
    "you may wish to hide the tray icon so that Corvane has the most minimal possible "
    "footprint on your Windows user interface.";
