// Every message that another process must be able to send to one of Corvane's windows, in one
// table. Corvane often runs with more rights than the processes that send them (as SYSTEM under
// the launcher service, or elevated), and Windows then drops a message above WM_USER, and any
// registered message, that comes from a process of lower integrity, unless the receiving window
// admits it. Each window admits its rows right after it is created
// (admitMessagesFromOtherProcesses, cross_process_messages_win32.h). Any thread.
#pragma once

#include <cstdint>

#include "support/windows_values.h"

// The keyboard-hook library's question from its hook in other applications: wParam the
// virtual-key code, lParam the keystroke flags; the answer 1 swallows the key. WM_APP + 2.
inline constexpr uint32_t WM_KEY_HOOK_QUERY = WM_APP_BASE + 2;
// The tray icon's callback from the shell; lParam carries the mouse message. WM_USER + 1.
inline constexpr uint32_t WM_TRAY_ICON_CALLBACK = WM_USER_BASE + 1;
// Registered by name: the shell broadcasts it when it has re-created the taskbar.
inline constexpr char TASKBAR_CREATED_MESSAGE[] = "TaskbarCreated";

enum class MessageReceiver { TrayWindow, KeyboardInputWindow };

struct CrossProcessMessage {
    MessageReceiver receiver;
    uint32_t message;            // 0 for a registered message
    const char* registeredName;  // null for a fixed message number
    const char* sender;
};

inline constexpr CrossProcessMessage CROSS_PROCESS_MESSAGES[] = {
    {.receiver = MessageReceiver::TrayWindow,
     .message = 0,
     .registeredName = TASKBAR_CREATED_MESSAGE,
     .sender = "the shell (Explorer), when it re-creates the taskbar"},
    {.receiver = MessageReceiver::TrayWindow,
     .message = WM_TRAY_ICON_CALLBACK,
     .registeredName = nullptr,
     .sender = "the shell (Explorer), for mouse actions on the tray icon"},
    {.receiver = MessageReceiver::KeyboardInputWindow,
     .message = WM_KEY_HOOK_QUERY,
     .registeredName = nullptr,
     .sender = "the keyboard-hook library in the user's applications"},
};
