// The keyboard-hook library's hook is checked through the low-level hook's key-downs: when more
// than five went by without a question from the library, the next reset removes it, and the next
// raw key of a second keyboard installs it again. A refused install is logged and tried again
// at the next reset or on a growing schedule, whichever comes first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/hooks/key_hook_binding.h"
#include "input/hooks/key_hook_logic.h"
#include "input/hooks/key_query.h"
#include "input/watchdogs/hook_reset.h"
#include "input/watchdogs/watchdogs.h"
#include "state/globals.h"
#include "tests/input/hooks/fake_key_hook_services.h"
#include "tests/input/multi_keyboard/fake_keyboard_input_services.h"
#include "tests/input/multi_keyboard/keyboard_test_devices.h"

namespace {

constexpr uint32_t VK_A = 0x41;

// Only whether the reset removed the library's hook.
class LibraryOnlyReset : public HookResetSystem {
  public:
    int libraryRemovals = 0;
    int64_t nowMs() override { return 1'000'000; }
    void uninstallKeyHookLibrary() override { ++libraryRemovals; }
    void removeProgramHooks() override {}
    void unregisterAllListeners() override {}
    void sleepMs(int32_t) override {}
    void registerKeyboardRawInput() override {}
    bool mouseListenerWindowExists() override { return true; }
    void setUpMouseListenerWindow() override {}
    void startMouseInputThread() override {}
    void installHooks() override {}
};

class LibraryHookCheck : public KeyboardStateTest {
  protected:
    FakeKeyHookServices hookServices;
    LibraryOnlyReset reset;

    void SetUp() override {
        KeyboardStateTest::SetUp();
        rawKeyInputListenerTempDisabled = false;
        lastAttemptedHookAndRawInputInstall = 0;
        registerKeyboards({&kb::A, &kb::B});
        kb::up(kb::A, kb::VK_A);  // the first raw key with two keyboards installs the library
        ASSERT_EQ(services.count("installLibrary"), 1u);
        ASSERT_TRUE(dllKeyHookInstalled);
    }

    // A key-down the low-level hook sees, with raw input keeping up.
    void lowLevelKeyDown() {
        setWatchdogCount(WatchdogCounter::KeyHookEventsWithoutRawInput, 0);
        KeyHookEvent event;
        event.virtualKey = VK_A;
        handleKeyHookEvent(true, HOOK_KEYDOWN, event, hookServices);
    }
};

TEST_F(LibraryHookCheck, SixKeyDownsWithoutAQuestionRemoveTheLibraryAndTheNextKeyReinstallsIt) {
    for (int i = 0; i < 6; ++i) {
        lowLevelKeyDown();
    }
    EXPECT_EQ(lowLevelKeyHookEventsWithoutDllHookEvent, 6);
    resetHooksAndListenersWith(reset);
    EXPECT_EQ(reset.libraryRemovals, 1);
    EXPECT_FALSE(dllKeyHookInstalled);

    services.clock += 100;
    kb::up(kb::B, kb::VK_A);
    EXPECT_EQ(services.count("installLibrary"), 2u);
    EXPECT_TRUE(dllKeyHookInstalled);
}

TEST_F(LibraryHookCheck, AQuestionFromTheLibraryKeepsItInstalledAtAReset) {
    for (int i = 0; i < 6; ++i) {
        lowLevelKeyDown();
    }
    // A release: passes, and proves the library alive.
    answerKeyHookQuery(KeyHookQuestion{0x1234, VK_A, 0x80000000u});
    EXPECT_EQ(lowLevelKeyHookEventsWithoutDllHookEvent, 0);
    for (int i = 0; i < 5; ++i) {
        lowLevelKeyDown();
    }
    resetHooksAndListenersWith(reset);
    EXPECT_EQ(reset.libraryRemovals, 0);
    EXPECT_TRUE(dllKeyHookInstalled);
}

class RefusedLibraryHook : public KeyboardStateTest {
  protected:
    LibraryOnlyReset reset;

    void SetUp() override {
        KeyboardStateTest::SetUp();
        rawKeyInputListenerTempDisabled = false;
        lastAttemptedHookAndRawInputInstall = 500'000;
        registerKeyboards({&kb::A, &kb::B});
    }
};

TEST_F(RefusedLibraryHook, IsLoggedOnceAndTriedAgainAtTheNextReset) {
    services.library.refuses = true;  // another program made the session's record first
    kb::up(kb::A, kb::VK_A);
    EXPECT_EQ(services.library.attempts, 1);
    EXPECT_EQ(services.library.loggedRefusals, std::vector<uint32_t>{183});
    EXPECT_FALSE(dllKeyHookInstalled);  // the check box may show ticked; no hook asks

    for (int i = 0; i < 5; ++i) {
        services.clock += 100;
        kb::up(i % 2 == 0 ? kb::B : kb::A, kb::VK_A);
    }
    EXPECT_EQ(services.library.attempts, 1);
    EXPECT_EQ(services.library.loggedRefusals.size(), 1u);

    resetHooksAndListenersWith(reset);
    services.library.refuses = false;
    services.clock += 100;
    kb::up(kb::B, kb::VK_A);
    EXPECT_EQ(services.library.attempts, 2);
    EXPECT_TRUE(dllKeyHookInstalled);
    services.clock += 100;
    kb::up(kb::A, kb::VK_A);
    EXPECT_EQ(services.library.attempts, 2);  // in place: nothing more to do
}

TEST_F(RefusedLibraryHook, AStillRefusedInstallAfterTheResetIsLoggedAgain) {
    services.library.refuses = true;
    kb::up(kb::A, kb::VK_A);
    resetHooksAndListenersWith(reset);
    services.library.refusalError = 5;  // ERROR_ACCESS_DENIED: another account's record
    services.clock += 100;
    kb::up(kb::B, kb::VK_A);
    EXPECT_EQ(services.library.attempts, 2);
    EXPECT_EQ(services.library.loggedRefusals, (std::vector<uint32_t>{183, 5}));
    EXPECT_FALSE(dllKeyHookInstalled);
}

TEST(KeyHookRetrySchedule, WaitsSecondsGrowingToAMinute) {
    struct Row {
        int failedAttempts;
        uint32_t waitMs;
    };
    const Row rows[] = {
        {.failedAttempts = 0, .waitMs = 0},        {.failedAttempts = 1, .waitMs = 2000},
        {.failedAttempts = 2, .waitMs = 4000},     {.failedAttempts = 3, .waitMs = 8000},
        {.failedAttempts = 5, .waitMs = 32000},    {.failedAttempts = 6, .waitMs = 60000},
        {.failedAttempts = 1000, .waitMs = 60000},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(keyHookRetryWaitMs(row.failedAttempts), row.waitMs) << row.failedAttempts;
    }
}

// The retry timer's attempts: the keyboard-input thread calls the install again when it fires.
TEST_F(RefusedLibraryHook, IsTriedAgainWhenItsRetryIsDueAndLoggedOnlyWhenItsReasonChanges) {
    services.library.refuses = true;  // a record another program holds open
    services.library.refusalError = 170;
    kb::up(kb::A, kb::VK_A);
    EXPECT_EQ(services.library.scheduledWaits, std::vector<uint32_t>{2000});

    services.clock += 1999;
    services.installKeyHookLibrary();  // a key before the retry is due
    EXPECT_EQ(services.library.attempts, 1);
    for (int due = 0; due < 6; ++due) {
        services.clock += services.library.scheduledWaits.back();
        services.installKeyHookLibrary();
    }
    EXPECT_EQ(services.library.attempts, 7);
    EXPECT_EQ(services.library.scheduledWaits,
              (std::vector<uint32_t>{2000, 4000, 8000, 16000, 32000, 60000, 60000}));
    EXPECT_EQ(services.library.loggedRefusals, std::vector<uint32_t>{170});

    services.library.refusalError = 183;  // now one that is not the program's own
    services.clock += 60000;
    services.installKeyHookLibrary();
    EXPECT_EQ(services.library.loggedRefusals, (std::vector<uint32_t>{170, 183}));

    services.library.refuses = false;  // the record was let go, or taken over
    services.clock += 60000;
    services.installKeyHookLibrary();
    EXPECT_TRUE(dllKeyHookInstalled);
    EXPECT_EQ(services.library.scheduledWaits.size(), 8u);  // nothing more to try

    dllKeyHookInstalled = false;  // removed; a new refusal starts the schedule anew
    services.library.refuses = true;
    services.clock += 100;
    services.installKeyHookLibrary();
    EXPECT_EQ(services.library.scheduledWaits.back(), 2000u);
    EXPECT_EQ(services.library.loggedRefusals, (std::vector<uint32_t>{170, 183, 183}));
}

}  // namespace
