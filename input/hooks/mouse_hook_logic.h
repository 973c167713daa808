// The low-level mouse hook's decision for one event: touch and pen events leave a ghost pointer
// where the mouse was and restore the real pointer on release; mouse events are tracked per
// screen, confined, and bring focus back after a touch. Works on the program-wide state; the
// system and the other parts of the input engine come in through MouseInputServices. Runs on the
// mouse-input thread (the hook's thread).
#pragma once

#include <cstdint>

#include "input/mouse_input_services.h"

enum class HookVerdict { Pass, Swallow };

// The hook's work for one HC_ACTION event.
HookVerdict handleMouseHookEvent(uintptr_t message, const MouseHookEvent& event,
                                 MouseInputServices& services);

// The ghost pointer of a touch: shown at the mouse's remembered position by the first touch
// after mouse use, when the current mouse's pointer was showing.
void showGhostAtFirstTouch(MouseInputServices& services);

// Forgets the last pointer restore (whose echo the hook lets pass), as at start.
void forgetPointerRestore();
