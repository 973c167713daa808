// The focus return after a touch and on a key press with one keyboard: the tests made at the
// moment of the call (the window on the current mouse's screen, a touch on that screen, a
// foreground change), one focus return at a time under changeForegroundLock, the shell windows
// that keep the focus, and the keys held while the focus goes back. Plain: over the system a
// FocusReturnSystem gives. Mouse-input thread, main thread (keyboard hook) and short tasks.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "input/focus_return/focus_return_keys.h"
#include "input/focus_return/focus_return_system.h"
#include "support/geometry.h"
#include "support/handles.h"

// A focus return after a touch waits this long first, and so does remembering the window in
// front: the touched window comes to the front meanwhile.
inline constexpr int32_t FOCUS_WAIT_MS = 50;

// Left and top of the screen; false when there is no such screen.
bool screenTopLeft(int32_t screen, PointI& topLeft);

// Remembers the window in front as the current mouse's window (not one of this program's own);
// without force the next key of a window-assigned keyboard takes it too.
void rememberForegroundWindow(WindowHandle front, bool force);

class FocusReturns {
  public:
    explicit FocusReturns(FocusReturnSystem& system) : system_(system) {}

    // Returns focus to the window after the touch tests; with wait, FOCUS_WAIT_MS first and the
    // input detached at once. A call while another runs does nothing; one that hangs holds the
    // others back for FOCUS_RETURN_HANG_LIMIT_MS at most.
    void change(WindowHandle window, bool wait);
    // The tests now, the change on a thread of its own. Never waits.
    void changeAsync(WindowHandle window);
    // The tests and the change, with the wait, on a thread of their own. Never waits.
    void changeSoon(WindowHandle window);
    // The focus return of a key press: the tests now; when focus goes back the key is taken
    // (true) and sent again, with every key typed meanwhile, once the window has it, or after
    // KEY_HOLD_LIMIT_MS wherever the focus is. Never waits.
    bool returnWithKey(WindowHandle window, const KeyInput& key);
    // While a focus return holds keys, the key joins them (true). Never waits.
    bool holdKey(const KeyInput& key) { return heldKeys_.join(key); }

  private:
    uint64_t takeLock();
    void freeLock(uint64_t owner);
    uint64_t takeDecision(WindowHandle window);
    void finish(WindowHandle window, uint64_t owner, bool pauseFirst, bool detachNow);

    FocusReturnSystem& system_;
    // Taking and freeing changeForegroundLock, which two threads may try at once (the instant
    // return is asked for twice for one touch). Held for a few instructions only.
    std::mutex lockMutex_;
    // When changeForegroundLock was last taken, and which focus return took it: only that one
    // frees it, not one that hung and ended after the lock was taken over.
    std::atomic<int64_t> lockTakenMs_{0};
    std::atomic<uint64_t> lockOwner_{0};
    uint64_t takers_ = 0;  // under lockMutex_
    HeldKeysOfFocusReturn heldKeys_;
};
