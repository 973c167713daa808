// Which mouse a ghost-pointer window draws, kept in the window's user data: the mouse index for
// the normal window, -index - 100 for the inverted one. Plain logic; any thread.
#pragma once

#include <cstdint>

struct GhostWindowIdentity {
    int32_t mouse = -1;
    bool inverted = false;
};

// The user data of the mouse's normal or inverted ghost window.
intptr_t ghostWindowUserData(int32_t mouse, bool inverted);
// The mouse and kind a ghost window's user data names; a mouse outside the per-mouse arrays
// means the window is no mouse's (any more).
GhostWindowIdentity ghostWindowIdentity(intptr_t userData);
