// The keyboard-assignment overlay's texts, placement and result blink, and the task that shows a
// pairing result for a while. Plain logic: drawing and waiting come in through OverlayDisplay.
// The task runs on a thread of its own; the texts are drawn from the configuration,
// keyboard-input and mouse-input threads.
#pragma once

#include <cstdint>
#include <string>

#include "state/screen_info.h"
#include "support/geometry.h"
#include "support/windows_values.h"
#include "ui/dpi_scaling.h"

constexpr int32_t OVERLAY_WIDTH = 920;
constexpr int32_t OVERLAY_HEIGHT = 320;
// How long a pairing result stays on the panel, and the step of its blink.
constexpr int32_t KEYBOARD_ASSIGNED_MESSAGE_MS = 3000;
constexpr int32_t KEYBOARD_ASSIGNED_STEP_MS = 100;

// The system's text formats the panel draws with.
constexpr uint32_t OVERLAY_FORMAT_LEFT = DRAW_TEXT_WORDBREAK;
constexpr uint32_t OVERLAY_FORMAT_CENTRED = DRAW_TEXT_WORDBREAK | DRAW_TEXT_CENTER;

struct OverlayMessage {
    std::string text;
    uint32_t format = OVERLAY_FORMAT_CENTRED;
    int32_t lineShift = 1;  // lines of 14 pixels by which the text's top edge is raised
    bool operator==(const OverlayMessage& o) const {
        return text == o.text && format == o.format && lineShift == o.lineShift;
    }
};

// The panel's window rectangle for the DPI, centred on the screen (divisions truncated toward
// zero); the sizes above are at 96 DPI.
RectI overlayPanelRect(const ScreenInfo& screen, uint32_t dpi);
// The rectangle the text is drawn into, in the panel's client pixels at the DPI.
RectI overlayTextRect(int32_t lineShift, uint32_t dpi);

OverlayMessage firstKeyboardPrompt();
OverlayMessage nextKeyboardPrompt();
OverlayMessage assigningKeyboardPrompt(int32_t keyboard);
OverlayMessage blankOverlayMessage();
// The result for the keyboard: assignedTo is a mouse index, -1 non-assigned or -2
// window-assigned.
OverlayMessage keyboardAssignedResult(int32_t keyboard, int32_t assignedTo);

// With this much display time left after a step, the result is shown (true) or the panel is
// blank (false): shown for 300 ms, blank for 100 ms.
bool keyboardAssignedResultShown(int32_t remainingMs);

class OverlayDisplay {
  public:
    virtual ~OverlayDisplay() = default;
    virtual void show(const OverlayMessage& message) = 0;
    virtual void sleepMs(uint32_t ms) = 0;
    virtual void restoreConfigWindow() = 0;
};

// The body of the task started when a pairing has just been made, with
// keyboardAssignedMessageTimer at KEYBOARD_ASSIGNED_MESSAGE_MS: blinks the result of keyboard
// assignKeyboardSelected until the time is up, then prompts for the next keyboard while the
// panel exists, or ends the pairing and brings the configuration window back.
void runKeyboardAssignedMessageRemover(OverlayDisplay& display);
