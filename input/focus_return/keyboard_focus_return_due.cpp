// The focus return of a key press with several keyboards; see keyboard_focus_return_due.h.
#include "input/focus_return/keyboard_focus_return_due.h"

#include <mutex>

#include "input/focus_return/focus_rules.h"

namespace {

// One slot, so at most one focus return is due at a time; the hook's thread writes it, the
// keyboard-input thread reads and clears it.
std::mutex dueMutex;  // the hook's thread notes, the keyboard-input thread takes
std::optional<KeyboardFocusReturnDue> due;

bool stillDue(const KeyboardFocusReturnDue& noted, int64_t nowMs) {
    // Inclusive window: noted at 5000, due through 6000; a time before notedMs counts as not due.
    return nowMs >= noted.notedMs && nowMs - noted.notedMs <= KEYBOARD_FOCUS_RETURN_DUE_MS;
}

}  // namespace

void noteKeyboardFocusReturnDue(const KeyboardFocusReturnDue& noted) {
    std::lock_guard<std::mutex> lock(dueMutex);
    // Expiry is measured at the new note's time: noted at 1000, a note at 1500 leaves the first
    // standing, one at 2100 replaces it.
    if (!due || !stillDue(*due, noted.notedMs)) {
        due = noted;
    }
}

std::optional<KeyboardFocusReturnDue> takeKeyboardFocusReturnDue(uint16_t virtualKey,
                                                                 int64_t nowMs) {
    std::lock_guard<std::mutex> lock(dueMutex);
    // An expired entry is dropped for any key; a still-due one for another key stays for its own
    // key's raw input.
    if (due && !stillDue(*due, nowMs)) {
        due.reset();
    }
    if (!due || due->virtualKey != virtualKey) {
        return std::nullopt;
    }
    const KeyboardFocusReturnDue taken = *due;
    // Emptied once taken, so a second read of the same key finds nothing.
    due.reset();
    return taken;
}

void forgetKeyboardFocusReturnDue() {
    std::lock_guard<std::mutex> lock(dueMutex);
    due.reset();
}

KeyboardFocusReturnStep decideKeyboardFocusReturn(const KeyboardFocusReturnDue& noted,
                                                  const KeyboardFocusReturnFacts& facts) {
    FocusReturnInput in;
    in.monitorReadable = facts.monitorReadable;
    in.monitorTopLeft = facts.monitorTopLeft;
    in.currentMouse = facts.mouse;
    in.mouseScreen = facts.mouseScreen;
    in.mouseScreenTopLeft = facts.mouseScreenTopLeft;
    in.lastMoveWasPen = noted.lastMoveWasPen;
    in.dontReturnOnPenUpSameScreen = facts.dontReturnOnPenUpSameScreen;
    in.lastPenScreen = noted.lastPenScreen;
    in.foregroundChangeEventOccurred = noted.foregroundChangeEventOccurred;
    // An unknown mouse screen (-1) makes this None; the shell test runs only on ReturnFocus.
    switch (decideFocusReturn(in)) {
        case FocusReturnStep::NotOnMouseScreen:
            return KeyboardFocusReturnStep::None;
        case FocusReturnStep::RememberTouchedWindow:
            return KeyboardFocusReturnStep::RememberFrontWindow;
        case FocusReturnStep::ReturnFocus:
            break;
    }
    return shellKeepsFocus(facts.frontClassName) ? KeyboardFocusReturnStep::ShellKeepsFocus
                                                 : KeyboardFocusReturnStep::BringWindow;
}
