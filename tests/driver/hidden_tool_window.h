// The shape of Corvane's invisible windows (listener and ghost-pointer windows), for tests:
// click-through, non-activating, top-most tool windows of 32 by 32 pixels at (-100, -100).
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

namespace driver {

constexpr LONG HIDDEN_TOOL_WINDOW_EX_STYLE = 0x080800A8;

// The styles alone: a ghost-pointer window is shown and placed right after its creation.
inline void expectToolWindowStyles(HWND window) {
    EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE) & HIDDEN_TOOL_WINDOW_EX_STYLE,
              HIDDEN_TOOL_WINDOW_EX_STYLE);
    EXPECT_NE(GetWindowLongA(window, GWL_STYLE) & static_cast<LONG>(WS_POPUP), 0);
}

inline void expectHiddenToolWindow(HWND window) {
    expectToolWindowStyles(window);
    const LONG popupVisible = static_cast<LONG>(WS_POPUP | WS_VISIBLE);
    EXPECT_EQ(GetWindowLongA(window, GWL_STYLE) & popupVisible, popupVisible);
    RECT rect{};
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, -100);
    EXPECT_EQ(rect.top, -100);
    EXPECT_EQ(rect.right - rect.left, 32);
    EXPECT_EQ(rect.bottom - rect.top, 32);
}

}  // namespace driver
