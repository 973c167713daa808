// Values of the Windows API that the plain logic compares with or hands on, under names of their
// own: the system's names are macros of windows.h, which logic files do not include.
// windows_values_win32.cpp checks every value against windows.h in both builds. Any thread.
#pragma once

#include <cstdint>

// ---- window messages ----
constexpr uint32_t WM_USER_BASE = 0x0400;  // WM_USER
constexpr uint32_t WM_APP_BASE = 0x8000;   // WM_APP
constexpr uint32_t QUIT_MESSAGE = 0x0012;  // WM_QUIT

// Mouse messages, as the low-level mouse hook and the tray icon's callback report them.
constexpr uintptr_t HOOK_MOUSEMOVE = 0x0200;
constexpr uintptr_t HOOK_LBUTTONDOWN = 0x0201;
constexpr uintptr_t HOOK_LBUTTONUP = 0x0202;
constexpr uintptr_t HOOK_RBUTTONDOWN = 0x0204;
constexpr uintptr_t HOOK_RBUTTONUP = 0x0205;
constexpr uintptr_t HOOK_MBUTTONDOWN = 0x0207;
constexpr uintptr_t HOOK_MBUTTONUP = 0x0208;
constexpr uintptr_t HOOK_MOUSEWHEEL = 0x020A;
constexpr uintptr_t HOOK_XBUTTONDOWN = 0x020B;
constexpr uintptr_t HOOK_XBUTTONUP = 0x020C;
constexpr uintptr_t HOOK_MOUSEHWHEEL = 0x020E;

// Key messages of the low-level keyboard hook, and its flag of a key pressed with Alt.
constexpr uintptr_t HOOK_KEYDOWN = 0x0100;
constexpr uintptr_t HOOK_KEYUP = 0x0101;
constexpr uintptr_t HOOK_SYSKEYDOWN = 0x0104;
constexpr uintptr_t HOOK_SYSKEYUP = 0x0105;
constexpr uint32_t HOOK_FLAG_EXTENDED = 0x01;  // LLKHF_EXTENDED
constexpr uint32_t HOOK_FLAG_INJECTED = 0x10;  // LLKHF_INJECTED
constexpr uint32_t HOOK_FLAG_ALTDOWN = 0x20;   // LLKHF_ALTDOWN

// The keystroke flags of a key message: the bit of a released key (KF_UP in the high word).
constexpr uint32_t KEY_RELEASE_FLAG = 0x80000000u;

// ---- virtual keys ----
constexpr uint16_t VK_CAPS_LOCK = 0x14;  // VK_CAPITAL
constexpr uint16_t VK_NUM_LOCK = 0x90;   // VK_NUMLOCK
constexpr uint16_t VK_SCROLL_LOCK = 0x91;
constexpr uint16_t VK_SPACE_KEY = 0x20;
constexpr uint16_t VK_ESCAPE_KEY = 0x1B;
constexpr uint16_t VK_W_KEY = 0x57;
constexpr uint16_t VK_N_KEY = 0x4E;

// ---- raw input ----
// Button transition flags of a raw mouse report (one bit per transition): RI_MOUSE_*.
namespace RawMouseButton {
constexpr uint16_t LEFT_DOWN = 0x0001;
constexpr uint16_t LEFT_UP = 0x0002;
constexpr uint16_t RIGHT_DOWN = 0x0004;
constexpr uint16_t RIGHT_UP = 0x0008;
constexpr uint16_t MIDDLE_DOWN = 0x0010;
constexpr uint16_t MIDDLE_UP = 0x0020;
constexpr uint16_t BUTTON_4_DOWN = 0x0040;
constexpr uint16_t BUTTON_4_UP = 0x0080;
constexpr uint16_t BUTTON_5_DOWN = 0x0100;
constexpr uint16_t BUTTON_5_UP = 0x0200;
constexpr uint16_t WHEEL = 0x0400;
constexpr uint16_t HWHEEL = 0x0800;
}  // namespace RawMouseButton

// Movement flags of a raw mouse report: MOUSE_MOVE_*.
namespace RawMouseMove {
constexpr uint16_t MOVE_RELATIVE = 0x0000;
constexpr uint16_t MOVE_ABSOLUTE = 0x0001;
constexpr uint16_t MOVE_VIRTUAL_DESKTOP = 0x0002;
}  // namespace RawMouseMove

// Flags of a raw keyboard report: RI_KEY_*.
namespace RawKey {
constexpr uint16_t KEY_MAKE = 0x0000;
constexpr uint16_t KEY_BREAK = 0x0001;  // key released
constexpr uint16_t KEY_E0 = 0x0002;     // extended key
constexpr uint16_t KEY_E1 = 0x0004;
}  // namespace RawKey

// ---- sent input ----
// Flags of the mouse input that the raw-input side replays at a mouse's own position:
// MOUSEEVENTF_*.
namespace ReplayFlag {
constexpr uint32_t LEFTDOWN = 0x0002;
constexpr uint32_t RIGHTDOWN = 0x0008;
constexpr uint32_t MIDDLEDOWN = 0x0020;
constexpr uint32_t XDOWN = 0x0080;
constexpr uint32_t WHEEL = 0x0800;
constexpr uint32_t HWHEEL = 0x1000;
}  // namespace ReplayFlag

// ---- drawing text ----
constexpr uint32_t DRAW_TEXT_CENTER = 0x0001;     // DT_CENTER
constexpr uint32_t DRAW_TEXT_WORDBREAK = 0x0010;  // DT_WORDBREAK

// ---- sessions ----
// The session events of WM_WTSSESSION_CHANGE (wParam): WTS_*.
constexpr uint32_t SESSION_CONSOLE_CONNECT = 0x1;
constexpr uint32_t SESSION_CONSOLE_DISCONNECT = 0x2;
constexpr uint32_t SESSION_REMOTE_CONNECT = 0x3;
constexpr uint32_t SESSION_REMOTE_DISCONNECT = 0x4;
constexpr uint32_t SESSION_LOGON = 0x5;
constexpr uint32_t SESSION_LOGOFF = 0x6;
constexpr uint32_t SESSION_LOCK = 0x7;
constexpr uint32_t SESSION_UNLOCK = 0x8;

// Integrity levels as the system numbers them (the last part of the label's SID):
// SECURITY_MANDATORY_*_RID.
inline constexpr uint32_t INTEGRITY_UNTRUSTED = 0x0000;
inline constexpr uint32_t INTEGRITY_LOW = 0x1000;
inline constexpr uint32_t INTEGRITY_MEDIUM = 0x2000;
inline constexpr uint32_t INTEGRITY_HIGH = 0x3000;
inline constexpr uint32_t INTEGRITY_SYSTEM = 0x4000;

// ---- error numbers and registry types ----
inline constexpr uint32_t FILE_ERROR_ACCESS_DENIED = 5;
inline constexpr uint32_t FILE_ERROR_SHARING_VIOLATION = 32;
inline constexpr uint32_t FILE_ERROR_LOCK_VIOLATION = 33;
// The service dispatcher's error when the process runs outside the service manager.
constexpr uint32_t ERROR_NOT_UNDER_SERVICE_MANAGER = 1063;
constexpr uint32_t REGISTRY_TYPE_DWORD = 4;  // REG_DWORD
