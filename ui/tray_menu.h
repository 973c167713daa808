// What the tray icon offers: the menu items for the program's state, and what a menu command or
// a click on the icon asks for. Main thread.
#pragma once

#include <cstdint>
#include <vector>

constexpr uint32_t TRAY_COMMAND_CONFIGURE = 2;
constexpr uint32_t TRAY_COMMAND_QUIT = 3;
constexpr uint32_t TRAY_COMMAND_ENABLE = 4;
constexpr uint32_t TRAY_COMMAND_DISABLE = 5;

struct TrayMenuItem {
    uint32_t id = 0;
    const char* text = "";
};

// The menu, top to bottom, for whether an installation type is known and the program paused.
std::vector<TrayMenuItem> trayMenuItems(bool installationTypeKnown, bool paused);

enum class TrayAction { None, OpenConfiguration, Pause, Resume, Quit, ShowMenu };

// A menu command; only the low word of wParam names it.
TrayAction trayCommandAction(uint64_t wParam, bool installationTypeKnown);
// A mouse message the icon reports.
TrayAction trayIconAction(uint32_t mouseMessage);
