// The keyboard macros' rules. Main thread.
#include "input/macros/macro_rules.h"

namespace {

// A key without a character (function keys, arrows, ...) is never a macro key, whatever code
// the settings hold.
bool isKey(const MacroKeyEvent& key, int32_t code) {
    // A key with no character never matches, even when a macro's code in the settings is 0.
    return key.character != 0 && key.character == code;
}

// The screen switch needs Shift up and the pause needs Shift down, so both macros can share one
// key code and Shift alone picks between them.
bool isScreenSwitchKey(const MacroKeyEvent& key, const MacroSettings& settings) {
    return settings.screenSwitchOn && !key.shift && isKey(key, settings.screenSwitchKey);
}

bool isPauseKey(const MacroKeyEvent& key, const MacroSettings& settings) {
    return settings.pauseOn && key.shift && isKey(key, settings.pauseKey);
}

// Virtual-key codes of the letters and digits are their capital characters; 0x61-0x7A are
// the number pad's keys and function keys.
bool letterOrDigitKey(uint32_t virtualKey) {
    return (virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9');
}

// Lower-case letters count too, because the layout may map a punctuation key to one. A negative
// signed 8-bit character casts to a large unsigned value, so it falls outside every range here.
bool letterOrDigitCharacter(int32_t character) {
    return letterOrDigitKey(static_cast<uint32_t>(character)) ||
           (character >= 'a' && character <= 'z');
}

}  // namespace

// A punctuation key mapped to 'a' or '7' returns 0, so it can never fire a macro meant for a
// letter or digit key.
int32_t macroCharacterOfKey(uint32_t virtualKey,
                            const std::function<int32_t(uint32_t)>& layoutCharacter) {
    if (letterOrDigitKey(virtualKey)) {
        return static_cast<int32_t>(virtualKey);
    }
    const int32_t mapped = layoutCharacter(virtualKey);
    return letterOrDigitCharacter(mapped) ? 0 : mapped;
}

// Without the Alt flag, or with Control held, nothing counts as a macro. The two checks after that
// are exclusive through Shift, so their order does not matter.
Macro classifyMacroKeyDown(const MacroKeyEvent& key, const MacroSettings& settings) {
    if (!key.altFlag || key.control) {
        return Macro::None;
    }
    if (isScreenSwitchKey(key, settings)) {
        return Macro::ScreenSwitch;
    }
    if (isPauseKey(key, settings)) {
        return Macro::PauseToggle;
    }
    return Macro::None;
}

bool swallowMacroKeyUp(const MacroKeyEvent& key, const MacroSettings& settings) {
    return key.altFlag && (isScreenSwitchKey(key, settings) || isPauseKey(key, settings));
}

// Only the first matching entry decides, because of the break. Example: ordering ("A",0),("A",2)
// excludes screen "A".
std::vector<bool> excludedScreens(const std::vector<std::string>& screenDeviceIds,
                                  const std::vector<std::pair<std::string, int32_t>>& ordering) {
    std::vector<bool> excluded(screenDeviceIds.size(), false);
    for (size_t s = 0; s < screenDeviceIds.size(); ++s) {
        for (const auto& [id, number] : ordering) {
            if (id == screenDeviceIds[s]) {
                excluded[s] = number == 0;
                break;
            }
        }
    }
    return excluded;
}

// Trace with count 3, start 0, excluded {false,true,false}: s=1 is skipped, s=2 is returned. With
// count 2, start 0, excluded {false,true}, the walk comes back to 0. Screens past excluded's size
// are never skipped, and a count of 0 returns start.
int32_t nextSwitchScreen(int32_t start, int32_t count, const std::vector<bool>& excluded) {
    int32_t s = start;
    for (int32_t step = 0; step < count; ++step) {
        s = s + 1 >= count ? 0 : s + 1;
        const bool skip = s < static_cast<int32_t>(excluded.size()) && excluded[s];
        if (s == start || !skip) {
            break;
        }
    }
    return s;
}
