// The keyboard-assignment overlay's rules and texts; see assignment_overlay.h.
#include "ui/assignment_overlay.h"

#include "state/globals.h"

namespace {

// The height by which each unit of lineShift raises the text's top edge, at 96 DPI before scaling.
constexpr int32_t TEXT_LINE_PIXELS = 14;
// The result is shown while the remaining time modulo 400 is at most 200; see
// keyboardAssignedResultShown.
constexpr int32_t BLINK_PERIOD_MS = 400;
constexpr int32_t BLINK_SHOWN_UNTIL_MS = 200;

std::string number(int32_t value) {
    return std::to_string(value);
}

}  // namespace

// Centred with integer division. If the sizes stay 920 by 320 at 96 DPI, a 1920 by 1080 screen at
// 0,0 gives left (1920 - 920) / 2 = 500 and top (1080 - 320) / 2 = 380. A screen smaller than the
// panel gives offsets before its own edge.
RectI overlayPanelRect(const ScreenInfo& screen, uint32_t dpi) {
    const int32_t width = scaleForDpi(OVERLAY_WIDTH, dpi);
    const int32_t height = scaleForDpi(OVERLAY_HEIGHT, dpi);
    const int32_t left = screen.left + (screen.width - width) / 2;
    const int32_t top = screen.top + (screen.height - height) / 2;
    return RectI{left, top, left + width, top + height};
}

// The shift is applied before scaling: a shift of 4 moves the top to 160 - 56 = 104 and a shift of
// 9 to 34, while the bottom stays at 300.
RectI overlayTextRect(int32_t lineShift, uint32_t dpi) {
    return scaleRectForDpi(RectI{60, 160 - TEXT_LINE_PIXELS * lineShift, 860, 300}, dpi);
}

OverlayMessage firstKeyboardPrompt() {
    return {
        "Please press SPACE bar on the keyboard which you would like to assign\n\nor press ESC "
        "on any keyboard to quit assigning keyboards.",
        OVERLAY_FORMAT_CENTRED, 4};
}

OverlayMessage nextKeyboardPrompt() {
    return {
        "Please press SPACE bar on the next keyboard which you would like to assign\n\nor "
        "press ESC on any keyboard to quit assigning keyboards.",
        OVERLAY_FORMAT_CENTRED, 4};
}

// Nine lines of shift lift this longer, left-aligned list above the top used by the four-line
// prompts.
OverlayMessage assigningKeyboardPrompt(int32_t keyboard) {
    const std::string k = number(keyboard);
    return {"Assigning Keyboard No. " + k + "\n\n" +
                "Please choose ONE of the following actions:\n\n" +
                "1) CLICK the LEFT button of the mouse you would like to assign to this "
                "keyboard.\n" +
                "2) Press W on any keyboard to make keyboard " + k +
                " a window-assigned keyboard.\n" + "3) Press N on any keyboard to make keyboard " +
                k + " a non-assigned keyboard.\n" + "4) Press ESC on any keyboard to go back.",
            OVERLAY_FORMAT_LEFT, 9};
}

OverlayMessage blankOverlayMessage() {
    return {"", OVERLAY_FORMAT_CENTRED, 1};
}

// Any negative value other than -2, -1 included, is reported as non-assigned.
OverlayMessage keyboardAssignedResult(int32_t keyboard, int32_t assignedTo) {
    const std::string k = "Keyboard " + number(keyboard);
    if (assignedTo >= 0) {
        return {k + " has been assigned to mouse " + number(assignedTo) + ".",
                OVERLAY_FORMAT_CENTRED, 1};
    }
    if (assignedTo == -2) {
        return {k + " has been window-assigned.", OVERLAY_FORMAT_CENTRED, 1};
    }
    return {k + " has been non-assigned.", OVERLAY_FORMAT_CENTRED, 1};
}

// From 3000, steps of 100 leave 2900, 2800, 2700, 2600, which modulo 400 are 100, 0, 300, 200:
// three shown steps, then one blank at 300, repeating.
bool keyboardAssignedResultShown(int32_t remainingMs) {
    return remainingMs % BLINK_PERIOD_MS <= BLINK_SHOWN_UNTIL_MS;
}

void runKeyboardAssignedMessageRemover(OverlayDisplay& display) {
    // The timer is reread on each pass, so another thread setting it to 0 or below ends the
    // blinking after the current sleep.
    while (keyboardAssignedMessageTimer.load() > 0) {
        display.sleepMs(KEYBOARD_ASSIGNED_STEP_MS);
        // fetch_sub returns the old value, so subtracting the step again gives the time left after
        // this step: the first step from 3000 leaves 2900.
        const int32_t remaining =
            keyboardAssignedMessageTimer.fetch_sub(KEYBOARD_ASSIGNED_STEP_MS) -
            KEYBOARD_ASSIGNED_STEP_MS;
        // The selected keyboard is read on each step, so a change made meanwhile is picked up by
        // the next one.
        const int32_t keyboard = assignKeyboardSelected.load();
        // A keyboard index outside the arrays has no result to show.
        if (!keyboardAssignedResultShown(remaining) || keyboard < 0 || keyboard >= MAX_DEVICES) {
            display.show(blankOverlayMessage());
        } else {
            display.show(keyboardAssignedResult(keyboard, keyboardAssignedToMouse[keyboard]));
        }
    }
    // Leaves the timer at 0 and no keyboard selected, whatever value the last step left behind.
    keyboardAssignedMessageTimer = 0;
    assignKeyboardSelected = -1;
    // If the panel still exists, the pairing goes back to choosing a keyboard; otherwise the
    // pairing ends and the configuration window returns.
    if (assignKeyboardOverlayWindow.load() != nullptr) {
        assignKeyboardPhase = AssignKeyboardPhase::SelectKb;
        display.show(nextKeyboardPrompt());
    } else {
        assignKeyboardPhase = AssignKeyboardPhase::None;
        display.restoreConfigWindow();
    }
}
