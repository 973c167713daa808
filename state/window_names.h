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
// and how many mice are registered.
inline constexpr char MOUSE_LISTENER_SET_UPS_PROPERTY[] = "CorvaneMouseListenerSetUps";
inline constexpr char MICE_REGISTERED_PROPERTY[] = "CorvaneMiceRegistered";
