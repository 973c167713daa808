// Where Windows loads the keyboard-hook library's hook; see library_reach.h.
#include "input/multi_keyboard/library_reach.h"

#include <optional>

bool libraryHookReaches(const ProcessStanding& installer, const ProcessStanding& process) {
    return !process.appContainer && process.integrity <= installer.integrity;
}

bool applicationCanAsk(uint32_t thread, KeyboardInputServices& services) {
    if (thread == 0) {
        return true;
    }
    const std::optional<ProcessStanding> standing = services.standingOfThread(thread);
    return !standing || libraryHookReaches(services.ownStanding(), *standing);
}
