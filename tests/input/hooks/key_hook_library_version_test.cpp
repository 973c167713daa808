// A keyboard-hook library of another version than the program's misreads every question, so the
// program refuses it before it takes the hook: logged once, never tried on the retry schedule,
// looked at again only at a reset of hooks and listeners.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "hooklib/key_target_record.h"
#include "input/hooks/key_hook_binding.h"
#include "state/globals.h"
#include "tests/input/multi_keyboard/fake_keyboard_input_services.h"
#include "tests/input/multi_keyboard/keyboard_test_devices.h"

namespace {

// The program's expected layout and the library header's layout are the same constant, so rows
// using KEY_TARGET_LAYOUT stand for a library of the program's own version.
static_assert(PROGRAM_KEY_HOOK_LAYOUT == KEY_TARGET_LAYOUT);

// Two layouts that differ from KEY_TARGET_LAYOUT, one lower and one higher.
constexpr uint32_t OLDER_LAYOUT = 0x4B480001u;
constexpr uint32_t NEWER_LAYOUT = 0x4B480003u;

// Acceptance is exact equality: a lower layout, a higher layout and a library that reports none
// (nullopt) are all refused.
TEST(KeyHookLibraryVersion, OnlyTheProgramsOwnLayoutIsAccepted) {
    struct Row {
        const char* library;
        std::optional<uint32_t> layout;
        bool accepted;
    };
    const Row rows[] = {
        {.library = "same", .layout = KEY_TARGET_LAYOUT, .accepted = true},
        {.library = "older", .layout = OLDER_LAYOUT, .accepted = false},
        {.library = "too old to say", .layout = std::nullopt, .accepted = false},
        {.library = "newer", .layout = NEWER_LAYOUT, .accepted = false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(keyHookLibraryLayoutAccepted(row.layout), row.accepted) << row.library;
    }
}

// For the other-version error, the line gives the library's layout (or "not reported" when it has
// none) beside the program's. Any other error code gives the system-refusal line with the retry
// schedule, whatever the layout.
TEST(KeyHookLibraryVersion, TheLogLineNamesBothLayoutsOrTheSystemsReason) {
    struct Row {
        uint32_t error;
        std::optional<uint32_t> layout;
        std::string line;
    };
    const std::string otherVersion =
        "Keyboard-hook library beside the program is of another version (its layout ";
    const std::string programs =
        ", the program's 0x4B480002). Its hook is not installed while the program runs.";
    const Row rows[] = {
        {.error = KEY_HOOK_LIBRARY_OTHER_VERSION,
         .layout = OLDER_LAYOUT,
         .line = otherVersion + "0x4B480001" + programs},
        {.error = KEY_HOOK_LIBRARY_OTHER_VERSION,
         .layout = std::nullopt,
         .line = otherVersion + "not reported" + programs},
        {.error = 183,
         .layout = KEY_TARGET_LAYOUT,
         .line = "Keyboard-hook library refused its hook (error 183). Trying again every few "
                 "seconds to a minute while multi keyboard is on."},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(keyHookRefusalLine(row.error, row.layout), row.line);
    }
}

// Parameterised by the layout the fake library reports. Each test starts with two registered
// keyboards, the raw key listener enabled and the last install attempt stamped at 500000.
class LibraryOfAnotherVersion : public KeyboardStateTest,
                                public ::testing::WithParamInterface<std::optional<uint32_t>> {
  protected:
    void SetUp() override {
        KeyboardStateTest::SetUp();
        rawKeyInputListenerTempDisabled = false;
        lastAttemptedHookAndRawInputInstall = 500'000;
        registerKeyboards({&kb::A, &kb::B});
    }

    // Stands in for a reset of hooks and listeners: it stamps the last install attempt with the
    // current clock, then advances the clock by 100 so later keys come after the reset.
    void resetHooksAndListeners() {
        lastAttemptedHookAndRawInputInstall = services.clock;
        services.clock += 100;
    }
};

TEST_F(LibraryOfAnotherVersion, TheProgramsOwnIsInstalled) {
    kb::up(kb::A, kb::VK_A);  // the first raw key with two keyboards installs the library
    EXPECT_EQ(services.library.attempts, 1);
    EXPECT_TRUE(dllKeyHookInstalled);
    EXPECT_TRUE(services.library.loggedRefusals.empty());
}

// With a mismatched layout the hook is never attempted (attempts stays 0), exactly one refusal is
// logged and no retry wait is scheduled.
TEST_P(LibraryOfAnotherVersion, IsRefusedAndLoggedOnceWithoutRetriesOrAnotherLineAtAReset) {
    services.library.reportedLayout = GetParam();
    kb::up(kb::A, kb::VK_A);
    EXPECT_EQ(services.library.attempts, 0);
    EXPECT_FALSE(dllKeyHookInstalled);
    EXPECT_EQ(services.library.loggedRefusals,
              std::vector<uint32_t>{KEY_HOOK_LIBRARY_OTHER_VERSION});
    EXPECT_TRUE(services.library.scheduledWaits.empty());

    // Later keys, long after any retry would have been due, leave it alone.
    services.clock += KEY_HOOK_RETRY_LONGEST_WAIT_MS * 10;
    kb::up(kb::B, kb::VK_A);
    // A direct install request is refused too, and the reset that follows does not log the refusal
    // a second time.
    services.installKeyHookLibrary();
    resetHooksAndListeners();
    kb::up(kb::A, kb::VK_A);
    EXPECT_EQ(services.library.attempts, 0);
    EXPECT_FALSE(dllKeyHookInstalled);
    EXPECT_EQ(services.library.loggedRefusals.size(), 1u);
    EXPECT_TRUE(services.library.scheduledWaits.empty());

    // A reset looks at the library again.
    services.library.reportedLayout = KEY_TARGET_LAYOUT;
    // Once the library reports the matching layout, a reset followed by a key makes exactly one
    // attempt and installs the hook.
    resetHooksAndListeners();
    kb::up(kb::B, kb::VK_A);
    EXPECT_EQ(services.library.attempts, 1);
    EXPECT_TRUE(dllKeyHookInstalled);
}

// Runs the refusal test for a lower layout, no reported layout and a higher layout.
INSTANTIATE_TEST_SUITE_P(OlderNoneOrNewer, LibraryOfAnotherVersion,
                         ::testing::Values(std::optional<uint32_t>(OLDER_LAYOUT),
                                           std::optional<uint32_t>(),
                                           std::optional<uint32_t>(NEWER_LAYOUT)));

}  // namespace
