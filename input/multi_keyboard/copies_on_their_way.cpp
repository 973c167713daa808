// Copies that went out; see copies_on_their_way.h.
#include "input/multi_keyboard/copies_on_their_way.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <vector>

namespace {

// A sent copy comes back as raw input of its own: on Windows without a device, so it is never
// decided, but under Wine with the keyboard's device, as if typed again. The first key-down
// record of each copy's key is that copy's. Once a copy came back without a device, only such
// records are taken for copies, so no key typed on a keyboard is ever taken for one.
struct CopyOnItsWay {
    uint16_t virtualKey = 0;
    int64_t sentMs = 0;
};
std::mutex copiesOnTheirWayMutex;
std::deque<CopyOnItsWay> copiesOnTheirWay;
bool copiesComeBackWithoutADevice = false;

// Keyboard-input thread only.
std::vector<HeldCopy> heldCopies;

}  // namespace

void noteCopyOnItsWay(uint16_t vk, int64_t now) {
    std::lock_guard<std::mutex> lock(copiesOnTheirWayMutex);
    copiesOnTheirWay.push_back(CopyOnItsWay{vk, now});
}

bool takeRawInputOfACopy(const RawInputRecord& record, int64_t now) {
    if ((record.keyboard.flags & RawKey::KEY_BREAK) != 0) {
        return false;  // only the key-down is sent
    }
    std::lock_guard<std::mutex> lock(copiesOnTheirWayMutex);
    if (record.device != nullptr && copiesComeBackWithoutADevice) {
        return false;
    }
    while (!copiesOnTheirWay.empty() &&
           copiesOnTheirWay.front().sentMs < now - COPY_ECHO_LIFETIME_MS) {
        copiesOnTheirWay.pop_front();
    }
    const auto found = std::find_if(copiesOnTheirWay.begin(), copiesOnTheirWay.end(),
                                    [&record](const CopyOnItsWay& copy) {
                                        return copy.virtualKey == record.keyboard.virtualKey;
                                    });
    if (found == copiesOnTheirWay.end()) {
        return false;
    }
    copiesOnTheirWay.erase(found);
    copiesComeBackWithoutADevice = record.device == nullptr;
    return true;
}

void clearCopiesOnTheirWay() {
    std::lock_guard<std::mutex> lock(copiesOnTheirWayMutex);
    copiesOnTheirWay.clear();
    copiesComeBackWithoutADevice = false;
}

void noteHeldCopy(const HeldCopy& held) {
    const auto same =
        std::find_if(heldCopies.begin(), heldCopies.end(), [&held](const HeldCopy& h) {
            return h.keyboard == held.keyboard && h.virtualKey == held.virtualKey;
        });
    if (same != heldCopies.end()) {
        *same = held;
    } else {
        heldCopies.push_back(held);
    }
}

HeldCopy takeHeldCopy(int32_t keyboard, uint16_t vk) {
    const auto found =
        std::find_if(heldCopies.begin(), heldCopies.end(), [keyboard, vk](const HeldCopy& held) {
            return held.keyboard == keyboard && held.virtualKey == vk;
        });
    if (found == heldCopies.end()) {
        return HeldCopy{};
    }
    const HeldCopy held = *found;
    heldCopies.erase(found);
    return held;
}

void forgetHeldCopies() {
    heldCopies.clear();
}

void forgetKeyboardOfHeldCopies(int32_t removed) {
    heldCopies.erase(
        std::remove_if(heldCopies.begin(), heldCopies.end(),
                       [removed](const HeldCopy& held) { return held.keyboard == removed; }),
        heldCopies.end());
    for (HeldCopy& held : heldCopies) {
        if (held.keyboard > removed) {
            --held.keyboard;
        }
    }
}
