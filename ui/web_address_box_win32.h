// The small box that shows a web page's address for the user to copy, when the page cannot be
// opened with the desktop user's rights. Runs on the thread that shows it (the configuration
// thread), whose message loop serves it; it never waits for an answer.
#pragma once

#include <windows.h>

#include <string>

// Apart from IDOK and IDCANCEL, which the controls' notifications would otherwise imitate.
inline constexpr int WEB_ADDRESS_TEXT_ID = 101;
inline constexpr int WEB_ADDRESS_EDIT_ID = 102;

// Shows the box with the address selected in a read-only field, in front; a box already shown
// by this thread takes the new address. Returns the box.
HWND showWebAddressBox(const std::string& address);

LRESULT CALLBACK WebAddressBoxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
