// The texts of the keyboard-assignment overlay, with their drawing formats and line shifts.
#pragma once

#include <cstdint>
#include <string>

inline constexpr char SELECT_KEYBOARD_PROMPT[] =
    "Please press SPACE bar on the keyboard which you would like to assign\n\nor press ESC on "
    "any keyboard to quit assigning keyboards.";
// The choices for keyboard k once Space selected it.
inline std::string assignKeyboardChoices(int32_t k) {
    const std::string n = std::to_string(k);
    return "Assigning Keyboard No. " + n + "\n\n" +
           "Please choose ONE of the following actions:\n\n" +
           "1) CLICK the LEFT button of the mouse you would like to assign to this keyboard.\n" +
           "2) Press W on any keyboard to make keyboard " + n + " a window-assigned keyboard.\n" +
           "3) Press N on any keyboard to make keyboard " + n + " a non-assigned keyboard.\n" +
           "4) Press ESC on any keyboard to go back.";
}
