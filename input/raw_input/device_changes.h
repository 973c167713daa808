// Arrival and removal of raw-input devices: a touch digitizer with a saved monitor gets its
// screen on arrival; a removed mouse or keyboard leaves the per-device arrays compacted. Runs on
// the input thread whose listener window received the notification.
#pragma once

#include <cstdint>
#include <string>

#include "support/geometry.h"
#include "support/handles.h"

// The system calls of the removal rules.
class DeviceChangeSystem {
  public:
    virtual ~DeviceChangeSystem() = default;
    virtual int64_t now() = 0;
    virtual void hideWindow(WindowHandle window) = 0;
    // Destroys one of the program's own windows (through its owner thread).
    virtual void destroyOwnWindow(WindowHandle window) = 0;
    virtual void setWindowUserData(WindowHandle window, intptr_t value) = 0;
    // Moves the captured pointer shape of mouse `from` into mouse `to`: the per-mouse state that
    // holds system records, which the lists in state/globals.h cannot.
    virtual void moveGhostCursor(int from, int to) = 0;
    // Puts the real pointer there at once and once more from a pointer-move task.
    virtual void putPointerAt(PointI point) = 0;
    virtual void hideGhostCursor(int mouse) = 0;
    virtual void refreshKeyboardAssignmentsView() = 0;
    // The keyboard chosen in a pairing went away before it was paired: the overlay asks for a
    // keyboard again, as Escape does.
    virtual void askForAnotherKeyboard() = 0;
};

// A device arrived: a digitizer whose name has a saved monitor is matched to it at once.
void touchDeviceArrived(DeviceHandle device, const std::string& name);
// A mouse went away: its entries leave every per-mouse array and the indices above it move down.
void removeMouse(DeviceHandle device, DeviceChangeSystem& system);
// A keyboard went away: its entries leave every per-keyboard array.
void removeKeyboard(DeviceHandle device, DeviceChangeSystem& system);
// Every index that names a mouse (a keyboard) moves with its device after the one at `removed`
// went; one that named it takes its fallback (the lists in state/globals.h).
void renumberMouseIndices(int removed);
void renumberKeyboardIndices(int removed);
