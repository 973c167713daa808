// Class names of the program's windows, the titles of the windows that are found by class and
// title, and the properties the mouse listener window shows. Start-up registers the classes; the
// threads that own the windows create them.
#pragma once

inline constexpr char TRAY_WINDOW_CLASS[] = "CVNTrayWindowClass";
inline constexpr char GHOST_POINTER_CLASS[] = "CorvaneGhostPointer";
inline constexpr char NOTIFICATION_CLASS[] = "CorvaneNotification";
inline constexpr char ASSIGNMENT_OVERLAY_CLASS[] = "CorvaneAssignmentOverlay";
inline constexpr char VIEW_KEYBOARD_ASSIGNMENTS_CLASS[] = "CorvaneViewKeyboardAssignments";
inline constexpr char MOUSE_LISTENER_CLASS[] = "CorvaneRawInput_mouse";
inline constexpr char KEYBOARD_LISTENER_CLASS[] = "CorvaneRawInput_keyboard";
inline constexpr char CONFIG_WINDOW_CLASS[] = "CorvaneConfig";
inline constexpr char ABOUT_WINDOW_CLASS[] = "CorvaneAbout";
inline constexpr char WEB_ADDRESS_BOX_CLASS[] = "CorvaneWebAddress";

inline constexpr char MOUSE_LISTENER_TITLE[] = "CVN Raw Input Mouse Receiver";
inline constexpr char KEYBOARD_LISTENER_TITLE[] = "CVN Raw Input Keyboard Receiver";
inline constexpr char GHOST_POINTER_TITLE[] = "Corvane Pointer";

// Properties of the mouse listener window that show from outside what its thread has done (the
// end-to-end tests wait on them): how many of the window's set-ups (at start and at each reset of
// hooks and listeners) ended with its raw input registered and the low-level mouse hook in place,
// how many mice are registered, and the monitor (HMONITOR) onto which a mouse went last (at a
// set-up, the current mouse's).
inline constexpr char MOUSE_LISTENER_SET_UPS_PROPERTY[] = "CorvaneMouseListenerSetUps";
inline constexpr char MICE_REGISTERED_PROPERTY[] = "CorvaneMiceRegistered";
inline constexpr char MOUSE_MONITOR_PROPERTY[] = "CorvaneMouseMonitor";
// Properties of the keyboard listener window (KEYBOARD_LISTENER_CLASS): whether it listens to
// keyboard raw input (1) or not (0), from its first check on, and how many keyboards are
// registered.
inline constexpr char KEYBOARD_LISTENING_PROPERTY[] = "CorvaneKeyboardListening";
inline constexpr char KEYBOARDS_REGISTERED_PROPERTY[] = "CorvaneKeyboardsRegistered";
// Properties of the tray window that show what the main thread and its helpers have done: how
// many window moves' ends window placement took in, the monitor (HMONITOR) onto which the last
// re-homing pass put minimised windows, and how many attempts to add the tray icon ended.
inline constexpr char MOVE_ENDS_TAKEN_PROPERTY[] = "CorvaneMoveEndsTaken";
inline constexpr char REHOMED_MONITOR_PROPERTY[] = "CorvaneRehomedMonitor";
inline constexpr char TRAY_ICON_ATTEMPTS_PROPERTY[] = "CorvaneTrayIconAttempts";
