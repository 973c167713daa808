// Three keyboards for the keyboard tests, and helpers that press and release keys on them
// through the raw-input seam.
#pragma once

#include <mutex>
#include <string>

#include "input/multi_keyboard/raw_keyboard_processing.h"
#include "state/globals.h"
#include "tests/input/raw_input/raw_input_player.h"

namespace kb {

inline const raw::Device A = raw::device(0x21, "KEYBOARD-A");
inline const raw::Device B = raw::device(0x22, "KEYBOARD-B");
inline const raw::Device C = raw::device(0x23, "KEYBOARD-C");

constexpr uint16_t VK_A = 0x41;
constexpr uint16_t VK_W = 0x57;
constexpr uint16_t VK_N = 0x4E;
constexpr uint16_t VK_SPACE = 0x20;
constexpr uint16_t VK_ESCAPE = 0x1B;
constexpr uint16_t VK_CAPITAL = 0x14;
constexpr uint16_t VK_NUMLOCK = 0x90;
constexpr uint16_t VK_RIGHT = 0x27;
constexpr uint16_t VK_VOLUME_UP = 0xAF;  // a key the keyboard side ignores

// The answer of the raw-input side to one key event of a keyboard. The low-level hook sees the
// key as well, which keeps the keyboard-side watchdog quiet.
inline bool down(const raw::Device& keyboard, uint16_t vk, uint16_t makeCode = 0,
                 bool extended = false) {
    keyRawInputEventsWithoutHook = 0;
    return processRawKeyboardInput(raw::key(keyboard, vk, true, makeCode, extended));
}
inline bool up(const raw::Device& keyboard, uint16_t vk) {
    keyRawInputEventsWithoutHook = 0;
    return processRawKeyboardInput(raw::key(keyboard, vk, false));
}

inline std::string nameOf(int32_t k) {
    std::lock_guard<std::mutex> lock(keyboardNamesMutex);
    return keyboardNames[k];
}

inline std::string savedFor(const std::string& keyboardName) {
    std::lock_guard<std::mutex> lock(savedKeyboardAssignmentsMutex);
    const auto found = savedKeyboardAssignments.find(keyboardName);
    return found == savedKeyboardAssignments.end() ? "(none)" : found->second;
}

inline void save(const std::string& keyboardName, const std::string& value) {
    std::lock_guard<std::mutex> lock(savedKeyboardAssignmentsMutex);
    savedKeyboardAssignments[keyboardName] = value;
}

}  // namespace kb
