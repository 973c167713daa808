// The levels and fixed messages of logfile.txt. Every caller of writeToLogfile takes its text
// from here, so the log reads the same wherever a line comes from.
#pragma once

inline constexpr char LOG_LEVEL_INFO[] = "info";
inline constexpr char LOG_LEVEL_WARNING[] = "warning";

// info
inline constexpr char LOG_INITIALISATION_COMPLETE[] = "Initialisation complete.";
inline constexpr char LOG_TIDY_COMPLETE[] = "Tidy complete. Ready to exit.";
inline constexpr char LOG_SYSTEM_RESUMED[] = "System resumed. Reset hooks and listeners.";
// the session was locked, left or logged off; the user came back to it
inline constexpr char LOG_SESSION_LEFT[] = "Session left or locked. Save settings.";
inline constexpr char LOG_SESSION_BACK[] = "Back in the session. Reset hooks and listeners.";

// warning: the signal number in decimal goes between prefix and suffix (caughtSignalMessage)
inline constexpr char LOG_CAUGHT_SIGNAL_PREFIX[] = "Caught signal: ";
inline constexpr char LOG_CAUGHT_SIGNAL_SUFFIX[] = ". Cleaning up...";

// warning: a save that could not put a new CONFIG.ini in place; the old file stays
inline constexpr char LOG_SETTINGS_NOT_SAVED[] = "Settings not saved: CONFIG.ini left unchanged.";
// warning: a save in service mode without the session user's token (the user signed out); it is
// tried again when the user is back
inline constexpr char LOG_SETTINGS_NO_SESSION_USER[] =
    "Settings not saved: the session's user is not signed in. Trying again when they are back.";
// warning: CONFIG.ini exists but could not be read; this run does not write over it
inline constexpr char LOG_SETTINGS_NOT_READ[] =
    "Settings not read: CONFIG.ini could not be opened; it is not written over in this run.";
// warning: a section of CONFIG.ini lacked its end marker; the next save writes it whole
inline constexpr char LOG_SETTINGS_REPAIRED[] =
    "CONFIG.ini repaired: a section without its end marker was closed.";

// warning: watchdogs, written right before a reset of hooks and listeners is requested
inline constexpr char LOG_KEY_HOOK_FAILURE[] = "LL key hook failure? Reset hooks and listeners.";
inline constexpr char LOG_KEY_RAW_INPUT_FAILURE[] =
    "LL key raw input failure? Reset hooks and listeners.";
inline constexpr char LOG_MOUSE_HOOK_FAILURE[] =
    "LL mouse hook failure? Reset hooks and listeners.";
inline constexpr char LOG_MOUSE_RAW_INPUT_FAILURE[] =
    "Mouse raw input failure? Reset hooks / listeners.";

// warning: the tray window cannot hear from the shell or the session
inline constexpr char LOG_TRAY_MESSAGES_NOT_ADMITTED[] =
    "Tray window: messages from the shell not admitted; the icon may not come back.";
inline constexpr char LOG_SESSION_NOTIFICATIONS_OFF[] =
    "Session notifications not registered: locking or leaving the session does not save settings.";
inline constexpr char LOG_TRAY_ICON_NOT_ADDED[] =
    "Tray icon not added; no more attempts until the taskbar is re-created.";

// warning: a web page could not be opened with the desktop user's rights; the address follows
inline constexpr char LOG_WEB_PAGE_NOT_OPENED_PREFIX[] =
    "Web page not opened with the desktop user's rights; its address is shown to copy: ";

// warning: the keyboard-hook library refused its hook or kept it; the system's error code in
// decimal goes between prefix and suffix
inline constexpr char LOG_KEY_LIBRARY_REFUSED_PREFIX[] =
    "Keyboard-hook library refused its hook (error ";
inline constexpr char LOG_KEY_LIBRARY_REFUSED_SUFFIX[] =
    "). Trying again every few seconds to a minute while multi keyboard is on.";
inline constexpr char LOG_KEY_LIBRARY_NOT_REMOVED_PREFIX[] =
    "Keyboard-hook library did not remove its hook (error ";
inline constexpr char LOG_KEY_LIBRARY_NOT_REMOVED_SUFFIX[] = ").";
// warning: the library beside the program speaks another layout of the question, or says none
// (an older one); its layout in hexadecimal (or the text for none) goes between prefix and
// middle, the program's between middle and suffix
inline constexpr char LOG_KEY_LIBRARY_OTHER_VERSION_PREFIX[] =
    "Keyboard-hook library beside the program is of another version (its layout ";
inline constexpr char LOG_KEY_LIBRARY_LAYOUT_NOT_REPORTED[] = "not reported";
inline constexpr char LOG_KEY_LIBRARY_OTHER_VERSION_MIDDLE[] = ", the program's ";
inline constexpr char LOG_KEY_LIBRARY_OTHER_VERSION_SUFFIX[] =
    "). Its hook is not installed while the program runs.";

// info: an input thread left its loop at shutdown, as asked
inline constexpr char LOG_MOUSE_LISTENER_CLOSED[] = "Mouse input thread closed.";
inline constexpr char LOG_KEYBOARD_LISTENER_CLOSED[] = "Keyboard input thread closed.";
// warning: the copy of a key redirected to its keyboard's window was not sent, because that
// window did not come in front in time; it is never typed into another window. The line names
// the key's virtual-key code between the two parts.
inline constexpr char LOG_REDIRECT_DROPPED_PREFIX[] = "Redirected key ";
inline constexpr char LOG_REDIRECT_DROPPED_SUFFIX[] =
    " dropped: its window did not take the keyboard focus within 1000 ms.";

// warning: an input thread left its loop while the program runs (another program posted it a
// WM_QUIT); the main thread starts it again
inline constexpr char LOG_MOUSE_LISTENER_ENDED[] =
    "Mouse input thread ended. Started again; reset hooks and listeners.";
inline constexpr char LOG_KEYBOARD_LISTENER_ENDED[] =
    "Keyboard input thread ended. Started again; reset hooks and listeners.";
