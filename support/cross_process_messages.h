// Every message that another process must be able to send to one of Corvane's windows, in one
// table. Corvane often runs with more rights than the processes that send them (as SYSTEM under
// the launcher service, or elevated), and Windows then drops a message above WM_USER, and any
// registered message, that comes from a process of lower integrity, unless the receiving window
// admits it. Each window admits its rows right after it is created
// (admitMessagesFromOtherProcesses, cross_process_messages_win32.h). Any thread.
#pragma once

#include <cstdint>

#include "support/windows_values.h"

// The keyboard-hook library's question from its hook in other applications; the answer 1
// swallows the key. WM_APP + 2. A decision belongs to the application whose key it decided, so
// the question says who asks: wParam is the asking thread's id; lParam holds the hook's
// keystroke flags with the virtual-key code in place of the repeat count (bits 0-15), which
// nobody reads. Both fit 32 bits, as the x86 build's parameters do. The session's record names
// the layout (KEY_TARGET_LAYOUT), so a library and a program that disagree never ask each other.
inline constexpr uint32_t WM_KEY_HOOK_QUERY = WM_APP_BASE + 2;

struct KeyHookQuestion {
    uint32_t thread = 0;
    uint16_t virtualKey = 0;
    uint32_t keystrokeFlags = 0;  // bit 31: the key is being released
};

inline uint32_t keyHookQuestionLParam(uint32_t virtualKey, uint32_t keystrokeFlags) {
    return (keystrokeFlags & 0xFFFF0000u) | (virtualKey & 0xFFFFu);
}

inline KeyHookQuestion readKeyHookQuestion(uint64_t wParam, uint64_t lParam) {
    const auto flags = static_cast<uint32_t>(lParam);
    return KeyHookQuestion{static_cast<uint32_t>(wParam), static_cast<uint16_t>(flags & 0xFFFFu),
                           flags & 0xFFFF0000u};
}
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
