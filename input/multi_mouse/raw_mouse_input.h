// Flags of the mouse input that the raw-input side replays at a mouse's own position.
#pragma once

#include <cstdint>

namespace ReplayFlag {
constexpr uint32_t LEFTDOWN = 0x0002;
constexpr uint32_t RIGHTDOWN = 0x0008;
constexpr uint32_t MIDDLEDOWN = 0x0020;
constexpr uint32_t XDOWN = 0x0080;
constexpr uint32_t WHEEL = 0x0800;
constexpr uint32_t HWHEEL = 0x1000;
}  // namespace ReplayFlag
