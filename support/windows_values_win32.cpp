// Every value of windows_values.h checked against windows.h when the program is compiled, in the
// 64-bit and the 32-bit build alike. Holds no code.
#include "support/windows_values.h"

#include <windows.h>

// A mismatch stops compilation at the assert that names both sides, so a wrong constant cannot
// reach the plain logic.
static_assert(WM_USER_BASE == WM_USER);
static_assert(WM_APP_BASE == WM_APP);
static_assert(QUIT_MESSAGE == WM_QUIT);

// The hook's wParam and the tray icon's callback carry these window message numbers, so the WM_
// macros are the reference.
static_assert(HOOK_MOUSEMOVE == WM_MOUSEMOVE);
static_assert(HOOK_LBUTTONDOWN == WM_LBUTTONDOWN);
static_assert(HOOK_LBUTTONUP == WM_LBUTTONUP);
static_assert(HOOK_RBUTTONDOWN == WM_RBUTTONDOWN);
static_assert(HOOK_RBUTTONUP == WM_RBUTTONUP);
static_assert(HOOK_MBUTTONDOWN == WM_MBUTTONDOWN);
static_assert(HOOK_MBUTTONUP == WM_MBUTTONUP);
static_assert(HOOK_MOUSEWHEEL == WM_MOUSEWHEEL);
static_assert(HOOK_XBUTTONDOWN == WM_XBUTTONDOWN);
static_assert(HOOK_XBUTTONUP == WM_XBUTTONUP);
static_assert(HOOK_MOUSEHWHEEL == WM_MOUSEHWHEEL);

static_assert(HOOK_KEYDOWN == WM_KEYDOWN);
static_assert(HOOK_KEYUP == WM_KEYUP);
static_assert(HOOK_SYSKEYDOWN == WM_SYSKEYDOWN);
static_assert(HOOK_SYSKEYUP == WM_SYSKEYUP);
static_assert(HOOK_FLAG_ALTDOWN == LLKHF_ALTDOWN);
// KF_UP is a flag of the high word of a key message's lParam; shifting it by 16 places it where it
// sits in the full 32-bit value.
static_assert(KEY_RELEASE_FLAG == static_cast<uint32_t>(KF_UP) << 16);

// The program's names differ from these macros because windows.h defines them and the logic files
// do not include it; the two sides meet only here.
static_assert(VK_CAPS_LOCK == VK_CAPITAL);
static_assert(VK_NUM_LOCK == VK_NUMLOCK);
static_assert(VK_SCROLL_LOCK == VK_SCROLL);
static_assert(VK_SPACE_KEY == VK_SPACE);
static_assert(VK_ESCAPE_KEY == VK_ESCAPE);
// Letter keys have no VK_ macro; their virtual-key codes are the upper-case ASCII letters, so the
// character literal is the reference.
static_assert(VK_W_KEY == 'W');
static_assert(VK_N_KEY == 'N');

// These bits mark transitions in a raw mouse report's button flags, one bit for each button and
// direction.
static_assert(RawMouseButton::LEFT_DOWN == RI_MOUSE_LEFT_BUTTON_DOWN);
static_assert(RawMouseButton::LEFT_UP == RI_MOUSE_LEFT_BUTTON_UP);
static_assert(RawMouseButton::RIGHT_DOWN == RI_MOUSE_RIGHT_BUTTON_DOWN);
static_assert(RawMouseButton::RIGHT_UP == RI_MOUSE_RIGHT_BUTTON_UP);
static_assert(RawMouseButton::MIDDLE_DOWN == RI_MOUSE_MIDDLE_BUTTON_DOWN);
static_assert(RawMouseButton::MIDDLE_UP == RI_MOUSE_MIDDLE_BUTTON_UP);
static_assert(RawMouseButton::BUTTON_4_DOWN == RI_MOUSE_BUTTON_4_DOWN);
static_assert(RawMouseButton::BUTTON_4_UP == RI_MOUSE_BUTTON_4_UP);
static_assert(RawMouseButton::BUTTON_5_DOWN == RI_MOUSE_BUTTON_5_DOWN);
static_assert(RawMouseButton::BUTTON_5_UP == RI_MOUSE_BUTTON_5_UP);
static_assert(RawMouseButton::WHEEL == RI_MOUSE_WHEEL);
static_assert(RawMouseButton::HWHEEL == RI_MOUSE_HWHEEL);
static_assert(RawMouseMove::MOVE_RELATIVE == MOUSE_MOVE_RELATIVE);
static_assert(RawMouseMove::MOVE_ABSOLUTE == MOUSE_MOVE_ABSOLUTE);
// The system's name for this flag is MOUSE_VIRTUAL_DESKTOP, without MOVE_.
static_assert(RawMouseMove::MOVE_VIRTUAL_DESKTOP == MOUSE_VIRTUAL_DESKTOP);
// RI_KEY_MAKE is 0, so a press shows as the break bit being clear rather than as a bit of its own.
static_assert(RawKey::KEY_MAKE == RI_KEY_MAKE);
static_assert(RawKey::KEY_BREAK == RI_KEY_BREAK);
static_assert(RawKey::KEY_E0 == RI_KEY_E0);
static_assert(RawKey::KEY_E1 == RI_KEY_E1);

static_assert(ReplayFlag::LEFTDOWN == MOUSEEVENTF_LEFTDOWN);
static_assert(ReplayFlag::RIGHTDOWN == MOUSEEVENTF_RIGHTDOWN);
static_assert(ReplayFlag::MIDDLEDOWN == MOUSEEVENTF_MIDDLEDOWN);
// One XDOWN flag covers both extra buttons; which one is meant is given in the input's mouseData.
static_assert(ReplayFlag::XDOWN == MOUSEEVENTF_XDOWN);
static_assert(ReplayFlag::WHEEL == MOUSEEVENTF_WHEEL);
static_assert(ReplayFlag::HWHEEL == MOUSEEVENTF_HWHEEL);

static_assert(DRAW_TEXT_CENTER == DT_CENTER);
static_assert(DRAW_TEXT_WORDBREAK == DT_WORDBREAK);

static_assert(SESSION_CONSOLE_CONNECT == WTS_CONSOLE_CONNECT);
static_assert(SESSION_CONSOLE_DISCONNECT == WTS_CONSOLE_DISCONNECT);
static_assert(SESSION_REMOTE_CONNECT == WTS_REMOTE_CONNECT);
static_assert(SESSION_REMOTE_DISCONNECT == WTS_REMOTE_DISCONNECT);
static_assert(SESSION_LOGON == WTS_SESSION_LOGON);
static_assert(SESSION_LOGOFF == WTS_SESSION_LOGOFF);
static_assert(SESSION_LOCK == WTS_SESSION_LOCK);
static_assert(SESSION_UNLOCK == WTS_SESSION_UNLOCK);

static_assert(INTEGRITY_UNTRUSTED == SECURITY_MANDATORY_UNTRUSTED_RID);
static_assert(INTEGRITY_LOW == SECURITY_MANDATORY_LOW_RID);
static_assert(INTEGRITY_MEDIUM == SECURITY_MANDATORY_MEDIUM_RID);
static_assert(INTEGRITY_HIGH == SECURITY_MANDATORY_HIGH_RID);
static_assert(INTEGRITY_SYSTEM == SECURITY_MANDATORY_SYSTEM_RID);

static_assert(FILE_ERROR_ACCESS_DENIED == ERROR_ACCESS_DENIED);
static_assert(FILE_ERROR_SHARING_VIOLATION == ERROR_SHARING_VIOLATION);
static_assert(FILE_ERROR_LOCK_VIOLATION == ERROR_LOCK_VIOLATION);
// The system calls this error ERROR_FAILED_SERVICE_CONTROLLER_CONNECT; the program's name says
// when it arises.
static_assert(ERROR_NOT_UNDER_SERVICE_MANAGER == ERROR_FAILED_SERVICE_CONTROLLER_CONNECT);
// cursorScaleFromRegistry compares the type it read against this value.
static_assert(REGISTRY_TYPE_DWORD == REG_DWORD);
