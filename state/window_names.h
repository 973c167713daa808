// Class names of the program's windows, and the titles of the windows that are found by class
// and title. Start-up registers the classes; the threads that own the windows create them.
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
