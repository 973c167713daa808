// Whether a key sent now goes to a window. Plain; any thread.
#include "input/multi_keyboard/window_readiness.h"

#include <algorithm>

namespace {

bool contains(const std::vector<WindowHandle>& windows, WindowHandle window) {
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

}  // namespace

bool windowReadyForKeys(WindowHandle window, const FocusFacts& facts) {
    // A missing window, front or focus never counts as ready, so a null focus is refused here even
    // though focusTopLevel falls back to the front window.
    if (window == nullptr || facts.front == nullptr || facts.focus == nullptr) {
        return false;
    }
    const bool frontIsWindowOrItsDialog =
        facts.front == window || contains(facts.frontOwners, window);
    const bool focusInFront =
        facts.focus == facts.front || contains(facts.focusParents, facts.front);
    return frontIsWindowOrItsDialog && focusInFront && !facts.changeRunning;
}

WindowHandle focusTopLevel(const FocusFacts& facts) {
    if (facts.focus == nullptr) {
        return facts.front;
    }
    // focusParents runs nearest first up to the top-level window, so its last entry is the answer;
    // a focus with no parents is itself top-level.
    return facts.focusParents.empty() ? facts.focus : facts.focusParents.back();
}
