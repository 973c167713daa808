// Classifying keys and low-level mouse events. Stateless; any thread.
#include "support/input_predicates.h"

#include "support/windows_values.h"

namespace {

struct RawFlagToMessage {
    uint16_t rawFlag;
    uint16_t message;
};

// The whole flag word must match one row exactly, so a report carrying two transitions at once
// maps to nothing. Buttons 4 and 5 share the extended-button messages, so this table alone does
// not keep which of the two it was.
constexpr RawFlagToMessage RAW_FLAG_MESSAGES[] = {
    {RawMouseButton::LEFT_DOWN, HOOK_LBUTTONDOWN},
    {RawMouseButton::LEFT_UP, HOOK_LBUTTONUP},
    {RawMouseButton::RIGHT_DOWN, HOOK_RBUTTONDOWN},
    {RawMouseButton::RIGHT_UP, HOOK_RBUTTONUP},
    {RawMouseButton::MIDDLE_DOWN, HOOK_MBUTTONDOWN},
    {RawMouseButton::MIDDLE_UP, HOOK_MBUTTONUP},
    {RawMouseButton::BUTTON_4_DOWN, HOOK_XBUTTONDOWN},
    {RawMouseButton::BUTTON_4_UP, HOOK_XBUTTONUP},
    {RawMouseButton::BUTTON_5_DOWN, HOOK_XBUTTONDOWN},
    {RawMouseButton::BUTTON_5_UP, HOOK_XBUTTONUP},
    {RawMouseButton::WHEEL, HOOK_MOUSEWHEEL},
    {RawMouseButton::HWHEEL, HOOK_MOUSEHWHEEL},
};

}  // namespace

// Six single codes, the block 0xA6 to 0xB9 inclusive and every code above 0xF6 are ignored; all
// other codes, including negative ones, are not.
bool ignoreThisKey(int32_t virtualKey) {
    switch (virtualKey) {
        case 0x29:  // select
        case 0x2B:  // execute
        case 0x2F:  // help
        case 0x5D:  // applications
        case 0x5E:  // reserved
        case 0x5F:  // sleep
            return true;
        default:
            break;
    }
    return (virtualKey >= 0xA6 && virtualKey <= 0xB9) || virtualKey > 0xF6;
}

// Only the low 32 bits are compared with the signature, with their lowest byte masked, so
// 0xFF515701 matches too. The delayed-click marker must equal all 64 bits.
bool isPenExtraInfo(uint64_t extraInfo) {
    const auto low = static_cast<uint32_t>(extraInfo & 0xFFFFFFFFu);
    return (low & 0xFFFFFF00u) == PEN_SIGNATURE || extraInfo == DELAYED_CLICK_MARKER;
}

bool isMouseHookEventButtonUp(uintptr_t message) {
    return message == HOOK_LBUTTONUP || message == HOOK_RBUTTONUP || message == HOOK_MBUTTONUP ||
           message == HOOK_XBUTTONUP;
}

uint16_t convertRawInputMouseClickToHookFormat(uint16_t rawButtonFlags) {
    for (const auto& entry : RAW_FLAG_MESSAGES) {
        if (entry.rawFlag == rawButtonFlags) {
            return entry.message;
        }
    }
    return 0;
}

// For example, 1920 gives 34. A size of 0 or below gives 0 rather than a division by zero.
int32_t absoluteInjectionFactor(int32_t screenSize) {
    return screenSize > 0 ? 65535 / screenSize : 0;
}

// 384 is three channels times 128. For a 100 x 100 area the limit is 3,840,000, and the sum must
// exceed it, not merely equal it.
bool isMostlyWhiteSum(int32_t width, int32_t height, int64_t channelSum) {
    // 64-bit so that a large area cannot overflow; equal to the 32-bit rule wherever that fits.
    return static_cast<int64_t>(width) * height * 384 < channelSum;
}
