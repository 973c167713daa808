// Classifying keys and low-level mouse events, and the small arithmetic of pointer injection.
// Stateless; any thread.
#pragma once

#include <cstdint>

#include "support/geometry.h"

// Extra information of input the program injects itself: re-sent lock keys, clicks and wheels.
constexpr uint64_t INJECTED_INPUT_MARKER = 0x12348;
// Extra information of the delayed touch clicks of the touch-delay mode.
constexpr uint64_t DELAYED_CLICK_MARKER = 0x12349;
// The system marks mouse messages made from touch or pen with this in the low 32 bits
// (lowest byte free).
constexpr uint32_t PEN_SIGNATURE = 0xFF515700;

// The low-level mouse hook's event record in plain form.
struct MouseHookEvent {
    PointI point;
    uint32_t mouseData = 0;
    uint32_t flags = 0;
    uint32_t time = 0;
    uint64_t extraInfo = 0;
};

// Keys the keyboard side never redirects or decides on (browser, media, launch keys, ...).
bool ignoreThisKey(int32_t virtualKey);

// True for the touch/pen signature and for the program's own delayed touch clicks.
bool isPenExtraInfo(uint64_t extraInfo);
inline bool IsPenEvent(const MouseHookEvent& event) {
    return isPenExtraInfo(event.extraInfo);
}

// True for the low-level hook's button-release messages.
bool isMouseHookEventButtonUp(uintptr_t message);

// The hook message of a raw-input report that carries exactly one button or wheel transition;
// 0 for anything else.
uint16_t convertRawInputMouseClickToHookFormat(uint16_t rawButtonFlags);

// Factor from pixels to absolute injection units: 65535 div size (integer quotient), 0 when the
// system reports no size.
int32_t absoluteInjectionFactor(int32_t screenSize);

// A screen area of width x height whose blue+green+red bytes add up to channelSum is mostly
// white when the mean of the three channels exceeds 128.
bool isMostlyWhiteSum(int32_t width, int32_t height, int64_t channelSum);
