// Classifying keys and low-level mouse events. Stateless; any thread.
#include "support/input_predicates.h"

namespace {

constexpr uint16_t WM_LBUTTONDOWN_ = 0x0201;
constexpr uint16_t WM_LBUTTONUP_ = 0x0202;
constexpr uint16_t WM_RBUTTONDOWN_ = 0x0204;
constexpr uint16_t WM_RBUTTONUP_ = 0x0205;
constexpr uint16_t WM_MBUTTONDOWN_ = 0x0207;
constexpr uint16_t WM_MBUTTONUP_ = 0x0208;
constexpr uint16_t WM_MOUSEWHEEL_ = 0x020A;
constexpr uint16_t WM_XBUTTONDOWN_ = 0x020B;
constexpr uint16_t WM_XBUTTONUP_ = 0x020C;
constexpr uint16_t WM_MOUSEHWHEEL_ = 0x020E;

struct RawFlagToMessage {
    uint16_t rawFlag;
    uint16_t message;
};

constexpr RawFlagToMessage RAW_FLAG_MESSAGES[] = {
    {0x0001, WM_LBUTTONDOWN_}, {0x0002, WM_LBUTTONUP_},   {0x0004, WM_RBUTTONDOWN_},
    {0x0008, WM_RBUTTONUP_},   {0x0010, WM_MBUTTONDOWN_}, {0x0020, WM_MBUTTONUP_},
    {0x0040, WM_XBUTTONDOWN_}, {0x0080, WM_XBUTTONUP_},   {0x0100, WM_XBUTTONDOWN_},
    {0x0200, WM_XBUTTONUP_},   {0x0400, WM_MOUSEWHEEL_},  {0x0800, WM_MOUSEHWHEEL_},
};

}  // namespace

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

bool isPenExtraInfo(uint64_t extraInfo) {
    const auto low = static_cast<uint32_t>(extraInfo & 0xFFFFFFFFu);
    return (low & 0xFFFFFF00u) == PEN_SIGNATURE || extraInfo == DELAYED_CLICK_MARKER;
}

bool isMouseHookEventButtonUp(uintptr_t message) {
    return message == WM_LBUTTONUP_ || message == WM_RBUTTONUP_ || message == WM_MBUTTONUP_ ||
           message == WM_XBUTTONUP_;
}

uint16_t convertRawInputMouseClickToHookFormat(uint16_t rawButtonFlags) {
    for (const auto& entry : RAW_FLAG_MESSAGES) {
        if (entry.rawFlag == rawButtonFlags) {
            return entry.message;
        }
    }
    return 0;
}

int32_t absoluteInjectionFactor(int32_t screenSize) {
    return screenSize > 0 ? 65535 / screenSize : 0;
}

bool isMostlyWhiteSum(int32_t width, int32_t height, int64_t channelSum) {
    // 64-bit so that a large area cannot overflow; equal to the 32-bit rule wherever that fits.
    return static_cast<int64_t>(width) * height * 384 < channelSum;
}
