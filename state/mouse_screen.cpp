// A mouse's current screen; see mouse_screen.h. Any thread.
#include "state/mouse_screen.h"

#include "state/globals.h"
#include "state/settings_saver.h"

void setMouseScreen(int32_t mouse, int32_t screen) {
    if (onScreen[mouse].exchange(screen) != screen && screen >= 0) {
        noteSettingsChange();
    }
}
