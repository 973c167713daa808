// The ghost pointers' per-mouse rows, made from their list; see ghost_state.h.
#include "input/ghost_pointer/ghost_state.h"

#define CORVANE_DEFINE_GHOST_ROW(name, type, start, afterRestoreDefaults) \
    DeviceSlots<type> name{start};
CORVANE_GHOST_PER_MOUSE(CORVANE_DEFINE_GHOST_ROW)

#define CORVANE_RESET_GHOST_ROW(name, type, start, afterRestoreDefaults) \
    state_row::resetSlots<type>(name, start, afterRestoreDefaults);

void initialiseGhostArrays() {
    CORVANE_GHOST_PER_MOUSE(CORVANE_RESET_GHOST_ROW)
}
