// Where the keyboard-hook library's hook is loaded, and so which applications can ask.
#include <gtest/gtest.h>

#include "input/multi_keyboard/library_reach.h"
#include "tests/input/multi_keyboard/fake_keyboard_input_services.h"

namespace {

constexpr uint32_t LOW = 0x1000;
constexpr uint32_t MEDIUM = 0x2000;
constexpr uint32_t HIGH = 0x3000;
constexpr uint32_t SYSTEM = 0x4000;

struct ReachRow {
    const char* name;
    ProcessStanding installer;
    ProcessStanding process;
    bool reaches;
};

TEST(LibraryReach, TheHookIsLoadedOnlyAtOrBelowTheInstallersLevelAndOutsideAppContainers) {
    const ReachRow rows[] = {
        {.name = "the same level", .installer = {MEDIUM}, .process = {MEDIUM}, .reaches = true},
        {.name = "a lower level", .installer = {MEDIUM}, .process = {LOW}, .reaches = true},
        {.name = "an elevated application",
         .installer = {MEDIUM},
         .process = {HIGH},
         .reaches = false},
        {.name = "an elevated one from the service's copy",
         .installer = {SYSTEM},
         .process = {HIGH},
         .reaches = true},
        {.name = "an app container",
         .installer = {MEDIUM},
         .process = {LOW, true},
         .reaches = false},
    };
    for (const ReachRow& row : rows) {
        EXPECT_EQ(libraryHookReaches(row.installer, row.process), row.reaches) << row.name;
    }
}

TEST(LibraryReach, AnApplicationWhoseStandingCannotBeReadCanAsk) {
    class Unreadable : public FakeKeyboardInputServices {
      public:
        std::optional<ProcessStanding> standingOfThread(uint32_t) override { return std::nullopt; }
    } unreadable;
    EXPECT_TRUE(applicationCanAsk(0xA0, unreadable));
    FakeKeyboardInputServices services;
    services.aboveOwnIntegrity.insert(0xA0);
    EXPECT_FALSE(applicationCanAsk(0xA0, services));
    EXPECT_TRUE(applicationCanAsk(0xB0, services));
    EXPECT_TRUE(applicationCanAsk(0, services)) << "no thread has the focus";
}

}  // namespace
