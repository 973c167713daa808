// The ghost windows' identity in their user data; see ghost_window_identity.h.
#include "input/ghost_pointer/ghost_window_identity.h"

namespace {

constexpr intptr_t INVERTED_BASE = -100;
constexpr intptr_t LARGEST_INDEX = INT32_MAX;

}  // namespace

intptr_t ghostWindowUserData(int32_t mouse, bool inverted) {
    return inverted ? INVERTED_BASE - mouse : mouse;
}

GhostWindowIdentity ghostWindowIdentity(intptr_t userData) {
    GhostWindowIdentity identity;
    identity.inverted = userData <= INVERTED_BASE;
    const intptr_t mouse = identity.inverted ? INVERTED_BASE - userData : userData;
    // Anything that is no int32_t index (another program may set the data) names no mouse.
    identity.mouse = mouse >= 0 && mouse <= LARGEST_INDEX ? static_cast<int32_t>(mouse) : -1;
    return identity;
}
