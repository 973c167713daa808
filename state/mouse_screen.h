// A mouse's current screen is set here, so that a mouse moving to another monitor is noted as a
// change of its home monitor in CONFIG.ini (settings_saver.h). Any thread; never waits.
#pragma once

#include <cstdint>

// onScreen[mouse] = screen; a move onto another screen notes a settings change.
void setMouseScreen(int32_t mouse, int32_t screen);
