// Reading the per-device arrays of the program-wide state: which indices are valid, what an index
// names after a removal and which screen a mouse is on. Plain functions; any thread.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "state/globals.h"

// A per-device row whose every slot starts at the row's start value from the moment the
// program starts (constant-initialised), read and written like an array of atomics.
template <typename T>
class DeviceSlots {
  public:
    constexpr explicit DeviceSlots(T start) : DeviceSlots(start, Indices{}) {}
    std::atomic<T>& operator[](size_t index) { return slots_[index]; }
    std::atomic<T>* begin() { return slots_; }
    std::atomic<T>* end() { return slots_ + MAX_DEVICES; }

  private:
    using Indices = std::make_index_sequence<MAX_DEVICES>;
    template <size_t... I>
    constexpr DeviceSlots(T start, std::index_sequence<I...>) : slots_{((void)I, start)...} {}
    std::atomic<T> slots_[MAX_DEVICES];
};

// A valid index into the per-device and per-screen arrays (0..MAX_DEVICES-1).
inline bool isValidIndex(int32_t index) {
    return index >= 0 && index < MAX_DEVICES;
}

// How many entries of the per-device and per-screen arrays a count of registered devices (or
// screens) covers: the count bounded to atLeast..MAX_DEVICES.
inline int32_t boundedCount(int32_t count, int32_t atLeast = 0) {
    return std::clamp(count, atLeast, MAX_DEVICES);
}

// The same for the size of a list of devices or screens.
inline int32_t boundedCount(size_t count) {
    return static_cast<int32_t>(std::min(count, static_cast<size_t>(MAX_DEVICES)));
}

// What an index naming a device names once the device at `removed` has gone: an index above it
// moves down by one with its device, the removed index takes `fallback`, one below stays.
inline int32_t indexAfterRemoval(int32_t index, int32_t removed, int32_t fallback) {
    if (index == removed) {
        return fallback;
    }
    return index > removed ? index - 1 : index;
}

// The screen the mouse is on (onScreen[mouse]); -1 for an invalid mouse index.
int32_t screenOfMouse(int32_t mouse);
