// The two keyboard macros: which Alt combination is a macro key, which macro key releases are
// swallowed, and the screen the screen-switch macro walks to. Plain functions; main thread
// (the low-level keyboard hook).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct MacroSettings {
    int32_t screenSwitchKey = 81;  // character code; Alt + this key
    bool screenSwitchOn = true;
    int32_t pauseKey = 84;  // character code; Alt + Shift + this key
    bool pauseOn = true;
};

// One key event as the macros see it.
struct MacroKeyEvent {
    bool altFlag = false;   // the hook's LLKHF_ALTDOWN
    int32_t character = 0;  // the key's character as a signed 8-bit value; 0 for none
    bool shift = false;
    bool control = false;
};

enum class Macro { None, ScreenSwitch, PauseToggle };

// The character a key stands for in the macros, as a signed 8-bit value; 0 for none. Letters
// A-Z and digits 0-9 by their virtual-key code, which stays the same under every layout (the
// key a Latin layout labels Q is 'Q' under a Cyrillic or Greek one too); only the punctuation
// keys through the typing layout (layoutCharacter: its MAPVK_VK_TO_CHAR, signed 8-bit), and a
// punctuation key that layout gives a letter or digit stands for none.
int32_t macroCharacterOfKey(uint32_t virtualKey,
                            const std::function<int32_t(uint32_t)>& layoutCharacter);

// The macro a system key press starts. When both macros use one key, Shift decides.
Macro classifyMacroKeyDown(const MacroKeyEvent& key, const MacroSettings& settings);

// Whether the release of a macro key is swallowed (Control is not looked at). Only asked with
// multi keyboard on, two or more keyboards and the program running.
bool swallowMacroKeyUp(const MacroKeyEvent& key, const MacroSettings& settings);

// Per screen: the monitor is excluded from the screen switch ("#X"): the first ordering entry
// with its device id has number 0. Monitors the ordering does not name are not excluded.
std::vector<bool> excludedScreens(const std::vector<std::string>& screenDeviceIds,
                                  const std::vector<std::pair<std::string, int32_t>>& ordering);

// The screen after `start` in screen order, wrapping, skipping excluded screens. The walk takes
// at most `count` steps: it stops on the start again when every other screen is excluded, and
// also ends when the start is no screen at all (-1).
int32_t nextSwitchScreen(int32_t start, int32_t count, const std::vector<bool>& excluded);
