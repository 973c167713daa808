// Plain points, rectangles, boxes and sizes with the system's layout (32-bit signed coordinates).
#pragma once

#include <cstdint>

struct PointI {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const PointI& o) const { return x == o.x && y == o.y; }
    bool operator!=(const PointI& o) const { return !(*this == o); }
};

struct RectI {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool operator==(const RectI& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

// A place and size, as windows are created with them (a control in its parent's client area).
struct BoxI {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const BoxI& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

struct SizeI {
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const SizeI& o) const { return width == o.width && height == o.height; }
};
