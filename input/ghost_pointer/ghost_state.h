// The ghost pointers' state of each mouse, indexed by mouse index like the program-wide per-mouse
// rows and moved down with them when a mouse goes (input/raw_input/device_changes.cpp). One list
// with one row per variable, as the state's lists: X(name, type, start value, value after
// Restore Defaults). Written by the mouse-input thread and the capture worker, read by any
// thread; each slot is an atomic.
#pragma once

#include <cstdint>

#include "state/device_slots.h"
#include "state/globals.h"
#include "support/handles.h"

// What the mouse hook last asked of a mouse's ghost pointer, to be done by the ghost window's
// thread once the hook has answered (input/ghost_pointer/ghost_pointers_win32.cpp).
enum class GhostWish : int8_t { None, Show, Hide };

// isGhostCursorVisible: the captured pointer shows. ghostCursorWnds, ghostCursorWndsInv: the
// normal and the inverted ghost window. hotspotX..iconHeight: the captured pointer's hot spot and
// size. drawsStandardArrow: the captured pointer cannot be read (Wine keeps a pointer to the
// process that loaded it), so the ghost draws the standard arrow; ghostOverWhite: the ghost
// stands over a mostly white area, so the inverted window draws it; ghostWish: what the hook last
// asked of the ghost. Restore Defaults keeps these three, as it keeps the captured pointers they
// describe (ghost_pointer_shape_win32.h).
// clang-format off
#define CORVANE_GHOST_PER_MOUSE(X)                                      \
    X(isGhostCursorVisible, bool,         true,            AS_AT_START) \
    X(ghostCursorWnds,      WindowHandle, nullptr,         AS_AT_START) \
    X(ghostCursorWndsInv,   WindowHandle, nullptr,         AS_AT_START) \
    X(hotspotX,             int32_t,      0,               AS_AT_START) \
    X(hotspotY,             int32_t,      0,               AS_AT_START) \
    X(iconWidth,            int32_t,      32,              AS_AT_START) \
    X(iconHeight,           int32_t,      32,              AS_AT_START) \
    X(drawsStandardArrow,   bool,         false,           KEPT)        \
    X(ghostOverWhite,       bool,         false,           KEPT)        \
    X(ghostWish,            GhostWish,    GhostWish::None, KEPT)
// clang-format on

#define CORVANE_DECLARE_GHOST_ROW(name, type, start, afterRestoreDefaults) \
    extern DeviceSlots<type> name;
CORVANE_GHOST_PER_MOUSE(CORVANE_DECLARE_GHOST_ROW)
#undef CORVANE_DECLARE_GHOST_ROW

// Gives every row its value after Restore Defaults (the last column), as initialiseArrays does
// for the program-wide per-mouse rows.
void initialiseGhostArrays();
