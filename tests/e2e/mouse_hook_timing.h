// Whether Corvane's low-level mouse hook is in the chain, read from outside: the system hands
// each injected move to every low-level mouse hook and waits for its answer, so with Corvane's
// mouse-input thread held a move waits until the system gives up on that hook.
#pragma once

#include <windows.h>

#include "tests/common/wait_until.h"
#include "tests/driver/driver.h"
#include "tests/e2e/suspended_thread.h"

namespace e2e {

// A point one pixel beside where the system routes the pointer now. A move to the point the
// pointer is already at makes no event and reaches no hook, so a timed move must go elsewhere;
// the display's pointer (cursorPosition) stays behind injected moves while a low-level hook is
// installed and can sit one pixel left of the routed point.
inline POINT besideThePointer() {
    POINT at = driver::routedPointerPosition();
    at.x += at.x > GetSystemMetrics(SM_XVIRTUALSCREEN) ? -1 : 1;
    return at;
}

// How long one injected pointer move takes to go through every low-level hook.
inline DWORD millisecondsToInjectAMove() {
    const POINT to = besideThePointer();
    const ULONGLONG before = GetTickCount64();
    driver::injectMouseMove(to.x, to.y);
    return static_cast<DWORD>(GetTickCount64() - before);
}

// Runs the injection while the given thread of Corvane is suspended.
inline DWORD millisecondsToInjectAMoveWhileSuspended(DWORD threadId) {
    const SuspendedThread held(threadId);
    return held.opened() ? millisecondsToInjectAMove() : 0;
}

// The first move hides mouse 0's ghost pointer, shown when it was created, which can hold the
// mouse-input thread for a while under Wine: moves once and lets that pass (up to 5 s) before
// anything is timed.
inline void letTheFirstMoveHideTheGhosts(HWND normal, HWND inverted) {
    millisecondsToInjectAMove();
    waits::pollUntil([&] { return !IsWindowVisible(normal) && !IsWindowVisible(inverted); }, 5000,
                     waits::sleepFor, 50);
}

// A move held this long went through a hook whose thread did not answer.
constexpr DWORD HELD_MOVE_MS = 500;
// A move faster than this met no held hook.
constexpr DWORD FREE_MOVE_MS = 300;

}  // namespace e2e
