// The record of one screen: an entry of the sorted monitor list.
#pragma once

#include <cstdint>

#include "support/geometry.h"

struct ScreenInfo {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 800;
    int32_t height = 800;
    float scale = 1.0f;

    PointI topLeft() const { return {left, top}; }
};
