// The keys held while a key press gives the focus back, and the focus return's lock.
#include "input/focus_return/focus_return_keys.h"

#include <gtest/gtest.h>

#include <vector>

#include "input/focus_return/focus_rules.h"

namespace {

KeyInput down(uint16_t vk) {
    return KeyInput{.virtualKey = vk, .scanCode = 0, .keyUp = false, .extended = false};
}

struct Recorder {
    std::vector<std::vector<uint32_t>> batches;
    HeldKeysOfFocusReturn::Sender sender() {
        return [this](const std::vector<KeyInput>& keys) {
            std::vector<uint32_t> batch;
            for (const KeyInput& key : keys) {
                batch.push_back(key.virtualKey);
            }
            batches.push_back(batch);
        };
    }
};

TEST(HeldKeysOfFocusReturn, KeysJoinOnlyWhileHeldAndGoOutInTheOrderTyped) {
    HeldKeysOfFocusReturn keys;
    EXPECT_FALSE(keys.join(down('X')));  // no focus return runs
    const uint64_t hold = keys.begin(down('A'));
    EXPECT_TRUE(keys.join(down('B')));
    Recorder sent;
    keys.release(hold, sent.sender());
    EXPECT_EQ(sent.batches, (std::vector<std::vector<uint32_t>>{{'A', 'B'}}));
    EXPECT_FALSE(keys.holding());
    EXPECT_FALSE(keys.join(down('C')));  // typed after: goes where the focus is
}

// A key typed while the first batch goes out follows it before the hold ends.
TEST(HeldKeysOfFocusReturn, AKeyTypedWhileSendingGoesInTheNextBatch) {
    HeldKeysOfFocusReturn keys;
    const uint64_t hold = keys.begin(down('A'));
    std::vector<std::vector<uint32_t>> batches;
    bool typedMeanwhile = false;
    keys.release(hold, [&](const std::vector<KeyInput>& batch) {
        batches.push_back({});
        for (const KeyInput& key : batch) {
            batches.back().push_back(key.virtualKey);
        }
        if (!typedMeanwhile) {
            typedMeanwhile = true;
            EXPECT_TRUE(keys.join(down('B')));
        }
    });
    EXPECT_EQ(batches, (std::vector<std::vector<uint32_t>>{{'A'}, {'B'}}));
    EXPECT_FALSE(keys.holding());
}

// The task that gives the focus back and the one that ends a hold past its limit both release;
// the second sends nothing, and a late release of an old hold never sends a newer hold's keys.
TEST(HeldKeysOfFocusReturn, OnlyTheFirstReleaseOfAHoldSends) {
    HeldKeysOfFocusReturn keys;
    const uint64_t first = keys.begin(down('A'));
    Recorder sent;
    keys.release(first, sent.sender());
    keys.release(first, sent.sender());
    const uint64_t second = keys.begin(down('B'));
    keys.release(first, sent.sender());
    EXPECT_TRUE(keys.holding());
    keys.release(second, sent.sender());
    EXPECT_EQ(sent.batches, (std::vector<std::vector<uint32_t>>{{'A'}, {'B'}}));
}

TEST(FocusReturnLock, AReturnThatHangsHoldsTheOthersBackForItsLimitOnly) {
    struct Case {
        const char* name;
        bool set;
        int64_t age;
        bool held;
    };
    const Case cases[] = {
        {.name = "free", .set = false, .age = 0, .held = false},
        {.name = "just taken", .set = true, .age = 0, .held = true},
        {.name = "at its limit", .set = true, .age = FOCUS_RETURN_HANG_LIMIT_MS, .held = true},
        {.name = "past its limit",
         .set = true,
         .age = FOCUS_RETURN_HANG_LIMIT_MS + 1,
         .held = false},
    };
    const int64_t now = 5'000'000;
    for (const Case& c : cases) {
        EXPECT_EQ(focusReturnLockHeld(c.set, now - c.age, now), c.held) << c.name;
    }
}

}  // namespace
