// Laying a window out for the DPI of the monitor it is on: every pixel value of a window, control
// and font is given at 96 DPI and scaled to the window's DPI. Plain rules; any thread.
#pragma once

#include <cstdint>
#include <optional>

#include "support/geometry.h"

constexpr uint32_t BASE_DPI = 96;
// DPIs outside this range are misreadings; the layout then stays at 96 DPI.
constexpr uint32_t LOWEST_BELIEVED_DPI = 48;
constexpr uint32_t HIGHEST_BELIEVED_DPI = 960;

// A value at 96 DPI at this DPI, rounded half away from zero (as the system's MulDiv), so that
// negative font heights scale like positive ones.
int32_t scaleForDpi(int32_t valueAt96, uint32_t dpi);

// Position and size scaled each on its own, so equal sizes at 96 DPI stay equal.
BoxI scaleBoxForDpi(const BoxI& at96, uint32_t dpi);
RectI scaleRectForDpi(const RectI& at96, uint32_t dpi);

// How the process lets the system scale it.
enum class DpiAwareness {
    Unaware,     // the system stretches its windows: laid out at 96 DPI
    System,      // one DPI for every monitor: the system DPI
    PerMonitor,  // no scaling by the system: each monitor's own DPI
};
// The system's awareness value (0 unaware, 1 system, 2 per monitor); anything else is unaware.
DpiAwareness dpiAwarenessFromSystemValue(int32_t value);
struct DpiReadings {
    DpiAwareness awareness = DpiAwareness::Unaware;
    std::optional<uint32_t> monitorDpi;  // the monitor's effective DPI, when it could be read
    uint32_t systemDpi = BASE_DPI;
};
// The DPI a window on that monitor is laid out for.
uint32_t layoutDpi(const DpiReadings& readings);

// The outer size of a window given at 96 DPI, at this DPI: its client area scales, its frame
// (caption and borders, as the system draws them at 96 DPI and at this DPI) is the system's.
SizeI windowSizeForDpi(SizeI outerAt96, SizeI frameAt96, SizeI frameAtDpi, uint32_t dpi);

// A window moved as little as possible to lie inside the area (its top left corner inside when it
// is larger than the area).
RectI keepInside(const RectI& window, const RectI& area);
