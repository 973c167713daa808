// The program's pictures in its own resources: the resource and the size at 96 DPI of each
// program-wide picture, so that start-up loads them and windows load them again at their DPI
// from one table. Start-up on the main thread; read by every window's thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "support/handles.h"

struct PictureResource {
    std::atomic<IconHandle>* loaded;  // the program-wide picture at 96 DPI
    uint16_t id;
    int32_t width;
    int32_t height;
};

// The pictures of the windows, in the order start-up loads them.
extern const PictureResource WINDOW_PICTURES[5];
// The table entry of a program-wide picture; null for one not in the table.
const PictureResource* pictureResourceOf(const std::atomic<IconHandle>* loaded);

constexpr uint16_t FAVICON_RESOURCE = 101;
constexpr uint16_t ABOUT_BACKGROUND_RESOURCE = 108;
