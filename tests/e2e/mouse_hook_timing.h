// Whether Corvane's low-level mouse hook is in the chain, read from outside: the system hands
// each injected move to every low-level mouse hook and waits for its answer, so with Corvane's
// mouse-input thread held a move waits until the system gives up on that hook.
#pragma once

#include <windows.h>

#include <optional>

#include "tests/common/wait_checks.h"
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

// A move held this long went through a hook whose thread did not answer.
constexpr DWORD HELD_MOVE_MS = 500;
// A move faster than this met no held hook.
constexpr DWORD FREE_MOVE_MS = 300;

// How long a move takes while the given thread of Corvane is suspended; nothing when the thread
// could not be held, which times nothing.
inline std::optional<DWORD> millisecondsToInjectAMoveWhileSuspended(DWORD threadId) {
    const SuspendedThread held(threadId);
    if (!held.suspended()) {
        return std::nullopt;
    }
    return millisecondsToInjectAMove();
}

// Whether a move waits for the given thread of Corvane (held) or passes it (free) while the
// thread is suspended; fails when the thread could not be held.
inline ::testing::AssertionResult moveWaitsWhileSuspended(DWORD threadId, bool held) {
    const std::optional<DWORD> ms = millisecondsToInjectAMoveWhileSuspended(threadId);
    if (!ms) {
        return ::testing::AssertionFailure() << "thread " << threadId << " could not be suspended";
    }
    const bool seen = held ? *ms >= HELD_MOVE_MS : *ms < FREE_MOVE_MS;
    return (seen ? ::testing::AssertionSuccess() : ::testing::AssertionFailure())
           << "a move took " << *ms << " ms with thread " << threadId << " suspended";
}

inline ::testing::AssertionResult moveHeldWhileSuspended(DWORD threadId) {
    return moveWaitsWhileSuspended(threadId, true);
}

inline ::testing::AssertionResult moveFreeWhileSuspended(DWORD threadId) {
    return moveWaitsWhileSuspended(threadId, false);
}

// Whether a ghost-pointer window is shown at a mouse's place: made visible, it waits off the
// screens (at -100,-100) until then.
inline bool shownAtAPlace(HWND ghost) {
    RECT rect{};
    return IsWindowVisible(ghost) && GetWindowRect(ghost, &rect) &&
           !(rect.left == -100 && rect.top == -100);
}

// Mouse 0's ghost pointer is shown when it is created, on a thread of Corvane's own, and the first
// move after that hides it, which can hold the mouse-input thread for a while under Wine: a move
// before the show would leave it shown. Waits for the show, moves once and waits until both
// windows are hidden, before anything is timed.
inline ::testing::AssertionResult letTheFirstMoveHideTheGhosts(HWND normal, HWND inverted) {
    ::testing::AssertionResult shown =
        waits::waitUntil([&] { return shownAtAPlace(normal) || shownAtAPlace(inverted); }, 5000,
                         "mouse 0's ghost pointer shown", waits::sleepFor, 20);
    if (!shown) {
        return shown;
    }
    millisecondsToInjectAMove();
    return waits::waitUntil([&] { return !IsWindowVisible(normal) && !IsWindowVisible(inverted); },
                            5000, "the first move to hide the ghost pointers", waits::sleepFor, 50);
}

}  // namespace e2e
