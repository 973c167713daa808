// The rules of DPI scaling; see dpi_scaling.h.
#include "ui/dpi_scaling.h"

#include <algorithm>

namespace {

// Both bounds are inclusive, so 48 and 960 are believed and 47 or 961 are not.
bool believed(uint32_t dpi) {
    return dpi >= LOWEST_BELIEVED_DPI && dpi <= HIGHEST_BELIEVED_DPI;
}

}  // namespace

// The product is taken in 64 bits so a large value times a large DPI cannot overflow before
// dividing. Division truncates toward zero, so half is added for positive products and subtracted
// for negative ones. For example, 25 at 144 gives (3600+48)/96 = 38, and -25 gives (-3600-48)/96 =
// -38.
int32_t scaleForDpi(int32_t valueAt96, uint32_t dpi) {
    const int64_t product = static_cast<int64_t>(valueAt96) * static_cast<int64_t>(dpi);
    const int64_t half = BASE_DPI / 2;
    const int64_t rounded =
        product >= 0 ? (product + half) / BASE_DPI : (product - half) / BASE_DPI;
    return static_cast<int32_t>(rounded);
}

BoxI scaleBoxForDpi(const BoxI& at96, uint32_t dpi) {
    return BoxI{scaleForDpi(at96.x, dpi), scaleForDpi(at96.y, dpi), scaleForDpi(at96.width, dpi),
                scaleForDpi(at96.height, dpi)};
}

// Right and bottom are rebuilt from the scaled width and height rather than scaled on their own.
// For example, {20,52,560,220} at 144 DPI gives left 30 and width 540→810, so right is 840.
RectI scaleRectForDpi(const RectI& at96, uint32_t dpi) {
    const int32_t left = scaleForDpi(at96.left, dpi);
    const int32_t top = scaleForDpi(at96.top, dpi);
    return RectI{left, top, left + scaleForDpi(at96.right - at96.left, dpi),
                 top + scaleForDpi(at96.bottom - at96.top, dpi)};
}

// Any value other than 1 or 2, including negative ones, is taken as unaware.
DpiAwareness dpiAwarenessFromSystemValue(int32_t value) {
    switch (value) {
        case 1:
            return DpiAwareness::System;
        case 2:
            return DpiAwareness::PerMonitor;
        default:
            return DpiAwareness::Unaware;
    }
}

// Per-monitor falls back to the system DPI when the monitor's reading is missing or unbelievable,
// for example 1200. It falls back to 96 when the system DPI is unbelievable too.
uint32_t layoutDpi(const DpiReadings& readings) {
    switch (readings.awareness) {
        case DpiAwareness::PerMonitor:
            if (readings.monitorDpi && believed(*readings.monitorDpi)) {
                return *readings.monitorDpi;
            }
            return believed(readings.systemDpi) ? readings.systemDpi : BASE_DPI;
        case DpiAwareness::System:
            return believed(readings.systemDpi) ? readings.systemDpi : BASE_DPI;
        case DpiAwareness::Unaware:
            break;
    }
    return BASE_DPI;
}

// The frame at 96 DPI is taken off first, so only the client part is scaled before the system's
// frame at this DPI is added back.
SizeI windowSizeForDpi(SizeI outerAt96, SizeI frameAt96, SizeI frameAtDpi, uint32_t dpi) {
    return SizeI{scaleForDpi(outerAt96.width - frameAt96.width, dpi) + frameAtDpi.width,
                 scaleForDpi(outerAt96.height - frameAt96.height, dpi) + frameAtDpi.height};
}

// The min is applied before the max, so a window wider than the area ends at area.left. For
// example, area 0..1000 with width 1200 gives min(left, -200) and then 0. The size never changes.
RectI keepInside(const RectI& window, const RectI& area) {
    const int32_t width = window.right - window.left;
    const int32_t height = window.bottom - window.top;
    const int32_t left = std::max(area.left, std::min(window.left, area.right - width));
    const int32_t top = std::max(area.top, std::min(window.top, area.bottom - height));
    return RectI{left, top, left + width, top + height};
}
