// A mouse's current screen; see mouse_screen.h. Any thread.
#include "state/mouse_screen.h"

#include <atomic>

#include "state/globals.h"
#include "state/settings_saver.h"

namespace {

// Constant-initialised: a move before the input layer installs it tells nobody.
std::atomic<void (*)(int32_t, int32_t)> screenObserver{nullptr};

}  // namespace

void setMouseScreen(int32_t mouse, int32_t screen) {
    if (onScreen[mouse].exchange(screen) == screen || screen < 0) {
        return;
    }
    noteSettingsChange();
    if (void (*observer)(int32_t, int32_t) = screenObserver.load()) {
        observer(mouse, screen);
    }
}

void installMouseScreenObserver(void (*observer)(int32_t mouse, int32_t screen)) {
    screenObserver = observer;
}
