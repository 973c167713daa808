// Keys held while a key press gives the focus back; see focus_return_keys.h. The keyboard hook's
// thread and the focus-return tasks.
#include "input/focus_return/focus_return_keys.h"

uint64_t HeldKeysOfFocusReturn::begin(const KeyInput& first) {
    std::lock_guard<std::mutex> lock(mutex_);
    holding_ = true;
    keys_.push_back(first);
    return ++hold_;
}

bool HeldKeysOfFocusReturn::join(const KeyInput& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!holding_) {
        return false;
    }
    keys_.push_back(key);
    return true;
}

void HeldKeysOfFocusReturn::release(uint64_t hold, const Sender& send) {
    std::lock_guard<std::mutex> sending(sending_);
    for (;;) {
        std::vector<KeyInput> batch;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!holding_ || hold != hold_) {
                return;
            }
            if (keys_.empty()) {
                holding_ = false;  // under the lock: no key joins after the last batch
                return;
            }
            batch.swap(keys_);
        }
        send(batch);
    }
}

bool HeldKeysOfFocusReturn::holding() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return holding_;
}
