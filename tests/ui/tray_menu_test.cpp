// The tray menu for each state of the program, and what its commands and the icon's clicks do.
#include "ui/tray_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Turns each item into "id text" so that one comparison checks both the command id and the label,
// keeping the items' order; an item with id 2 and text "Configure" becomes "2 Configure".
std::vector<std::string> texts(const std::vector<TrayMenuItem>& items) {
    std::vector<std::string> out;
    for (const TrayMenuItem& item : items) {
        out.push_back(std::to_string(item.id) + " " + item.text);
    }
    return out;
}

// One row of the menu table: the two inputs given to trayMenuItems, the expected items in order,
// and a name printed when the row fails.
struct MenuCase {
    const char* name;
    bool installationTypeKnown;
    bool paused;
    std::vector<std::string> items;
};

// While running, Disable (5) sits between Configure and Quit; while paused, Enable (4) takes its
// place; before the installation type is known only Quit (3) is offered, whatever paused is.
TEST(TrayMenu, HoldsTheItemsOfTheProgramsState) {
    const MenuCase cases[] = {
        {.name = "running",
         .installationTypeKnown = true,
         .paused = false,
         .items = {"2 Configure", "5 Disable", "3 Quit Corvane"}},
        {.name = "paused",
         .installationTypeKnown = true,
         .paused = true,
         .items = {"2 Configure", "4 Enable", "3 Quit Corvane"}},
        {.name = "first-run dialog open",
         .installationTypeKnown = false,
         .paused = true,
         .items = {"3 Quit Corvane"}},
    };
    for (const MenuCase& c : cases) {
        // EXPECT rather than ASSERT, so every row is checked even after one fails.
        EXPECT_EQ(texts(trayMenuItems(c.installationTypeKnown, c.paused)), c.items) << c.name;
    }
}

struct CommandCase {
    const char* name;
    // Wide enough to hold values with bits above the low 16, so the high-word rows can be
    // expressed.
    uint64_t wParam;
    bool installationTypeKnown;
    TrayAction action;
};

// Only the low 16 bits name the command: 0x10005 still means Pause because its low word is 5,
// while 0x30000 has a low word of 0 and gives None, although its high word is 3. Enable gives None
// until the installation type is known, whereas Quit works either way.
TEST(TrayMenu, CommandsAreRecognisedByTheLowWordAlone) {
    const CommandCase cases[] = {
        {.name = "Configure",
         .wParam = 2,
         .installationTypeKnown = true,
         .action = TrayAction::OpenConfiguration},
        {.name = "Quit", .wParam = 3, .installationTypeKnown = false, .action = TrayAction::Quit},
        {.name = "Enable",
         .wParam = 4,
         .installationTypeKnown = true,
         .action = TrayAction::Resume},
        {.name = "Enable before a type is known",
         .wParam = 4,
         .installationTypeKnown = false,
         .action = TrayAction::None},
        {.name = "Disable",
         .wParam = 5,
         .installationTypeKnown = true,
         .action = TrayAction::Pause},
        {.name = "Disable with a high word",
         .wParam = 0x10005,
         .installationTypeKnown = true,
         .action = TrayAction::Pause},
        {.name = "unknown id",
         .wParam = 6,
         .installationTypeKnown = true,
         .action = TrayAction::None},
        {.name = "id only in the high word",
         .wParam = 0x30000,
         .installationTypeKnown = true,
         .action = TrayAction::None},
    };
    for (const CommandCase& c : cases) {
        EXPECT_EQ(trayCommandAction(c.wParam, c.installationTypeKnown), c.action) << c.name;
    }
}

// Only the two values with their own expectations produce an action; the neighbouring values in
// the loop all map to None.
TEST(TrayMenu, OnlyButtonPressesOnTheIconDoSomething) {
    EXPECT_EQ(trayIconAction(0x0201), TrayAction::OpenConfiguration);  // left press
    EXPECT_EQ(trayIconAction(0x0204), TrayAction::ShowMenu);           // right press
    for (uint32_t other : {0x0200u, 0x0202u, 0x0203u, 0x0205u, 0x0206u}) {
        // The value is streamed so that a failure names which message misbehaved.
        EXPECT_EQ(trayIconAction(other), TrayAction::None) << other;
    }
}

}  // namespace
