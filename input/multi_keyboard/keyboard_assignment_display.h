// What keyboard pairing shows the user: the overlay panel while pairing and an open View Keyboard
// Assignments window. The windows belong to the ui; the engine shell installs them here at static
// initialisation (shell/startup_services_win32.cpp), so the input layer never includes the ui.
// Each call runs on the caller's thread, as a direct call would.
#pragma once

#include <cstdint>
#include <string>

class KeyboardAssignmentDisplay {
  public:
    virtual ~KeyboardAssignmentDisplay() = default;
    // Refills an open View Keyboard Assignments window after devices or pairings changed.
    virtual void refreshAssignmentsView() = 0;
    // Replaces the overlay panel's message (DrawText format bits), creating the panel when there
    // is none; a panel created here belongs to the calling thread.
    virtual void showOverlayMessage(const std::string& text, uint32_t format,
                                    int32_t lineShift) = 0;
    // Blinks a pairing result and then prompts for the next keyboard; runs on a thread of its
    // own, for as long as the blinking lasts.
    virtual void blinkAssignedThenPrompt() = 0;
};

KeyboardAssignmentDisplay& keyboardAssignmentDisplay();
void installKeyboardAssignmentDisplay(KeyboardAssignmentDisplay& display);
