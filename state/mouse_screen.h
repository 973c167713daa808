// A mouse's current screen is set here, so that a mouse moving to another monitor is noted as a
// change of its home monitor in CONFIG.ini (settings_saver.h). Any thread; never waits.
#pragma once

#include <cstdint>

// onScreen[mouse] = screen; a move onto another screen notes a settings change.
void setMouseScreen(int32_t mouse, int32_t screen);
// Told, on the thread that moved it, that a mouse went onto another screen (the input layer shows
// it on the mouse listener window). Null until installed; the observer must never wait.
void installMouseScreenObserver(void (*observer)(int32_t mouse, int32_t screen));
