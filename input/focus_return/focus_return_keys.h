// The keys typed while a key press gives the focus back. Activating another thread's window
// waits for that thread, which no thread that owns a low-level hook may do: the keyboard hook
// swallows the key that asks for the focus return and every key after it, and the task that
// gives the focus back sends them again, in the order typed, once the window has it. Should that
// task hang on a hung application, the keys go out where the focus is after KEY_HOLD_LIMIT_MS,
// and the next focus return starts afresh. Plain logic; the keyboard hook's thread holds keys,
// tasks send them.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "support/key_input.h"

// Sent-again keys carry this in their extra information: the hook lets them through and gives
// no focus back for them.
inline constexpr uint64_t RETURNED_KEY_MARKER = 0x12349;

// The longest keys are held for a focus return that has not finished.
inline constexpr int64_t KEY_HOLD_LIMIT_MS = 500;

class HeldKeysOfFocusReturn {
  public:
    using Sender = std::function<void(const std::vector<KeyInput>&)>;

    // Starts holding with the key that asks for a focus return; the number of this hold.
    uint64_t begin(const KeyInput& first);
    // While a hold runs the key joins it (true): it must not overtake the keys before it.
    bool join(const KeyInput& key);
    // Sends what the hold numbered `hold` has kept, batch by batch until none is left, and ends
    // it. A hold ended already (the other sender came first) sends nothing. One sender at a time.
    void release(uint64_t hold, const Sender& send);
    bool holding() const;

  private:
    mutable std::mutex mutex_;  // over the state below; never held while sending
    std::mutex sending_;        // one sender at a time, so batches keep their order
    bool holding_ = false;
    uint64_t hold_ = 0;
    std::vector<KeyInput> keys_;
};
