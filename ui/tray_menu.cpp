// The tray menu's contents and commands; see tray_menu.h.
#include "ui/tray_menu.h"

#include "support/windows_values.h"

// Quit is always the last item. Before an installation type is known, it is the only item.
// Example: known and paused gives Configure, Enable, Quit.
std::vector<TrayMenuItem> trayMenuItems(bool installationTypeKnown, bool paused) {
    std::vector<TrayMenuItem> items;
    if (installationTypeKnown) {
        items.push_back({TRAY_COMMAND_CONFIGURE, "Configure"});
        items.push_back(paused ? TrayMenuItem{TRAY_COMMAND_ENABLE, "Enable"}
                               : TrayMenuItem{TRAY_COMMAND_DISABLE, "Disable"});
    }
    items.push_back({TRAY_COMMAND_QUIT, "Quit Corvane"});
    return items;
}

// Enable is honoured only once an installation type is known; Disable is not checked. Example:
// wParam 0x10004 is masked to 4, which is Enable.
TrayAction trayCommandAction(uint64_t wParam, bool installationTypeKnown) {
    switch (static_cast<uint32_t>(wParam & 0xFFFF)) {
        case TRAY_COMMAND_CONFIGURE:
            return TrayAction::OpenConfiguration;
        case TRAY_COMMAND_QUIT:
            return TrayAction::Quit;
        case TRAY_COMMAND_ENABLE:
            return installationTypeKnown ? TrayAction::Resume : TrayAction::None;
        case TRAY_COMMAND_DISABLE:
            return TrayAction::Pause;
        default:
            return TrayAction::None;
    }
}

// Only the button-down messages act. Any other message the icon reports gives None.
TrayAction trayIconAction(uint32_t mouseMessage) {
    switch (mouseMessage) {
        case HOOK_LBUTTONDOWN:
            return TrayAction::OpenConfiguration;
        case HOOK_RBUTTONDOWN:
            return TrayAction::ShowMenu;
        default:
            return TrayAction::None;
    }
}
