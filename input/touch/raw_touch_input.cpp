// Raw input of HID touch digitizers. Mouse-input thread.
#include "input/touch/raw_touch_input.h"

#include <atomic>
#include <mutex>
#include <string>
#include <unordered_map>

#include "input/hooks/mouse_hook_logic.h"
#include "input/raw_input/raw_input_processing.h"
#include "input/touch/hid_touch_tracking.h"
#include "state/device_slots.h"
#include "state/globals.h"
#include "state/mouse_screen.h"

namespace {

// Each digitizer contact's tip state, under its mutex.
std::unordered_map<std::string, bool> hidTouchStates;
// Guards only hidTouchStates. The processing lambda releases it before calling contactHeld or
// contactReleased, so those never run under it.
std::mutex hidTouchStatesMutex;
// A contact is held and its one-time steps have run.
std::atomic<bool> hidTrackPenDown{false};

// Turns the handle into the integer that hidTouchKey formats in decimal.
uint64_t handleValue(DeviceHandle device) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(device));
}

// The digitizer's name is learned on its first touch; its monitor then comes from the saved
// pairings.
void learnDigitizerName(DeviceHandle device, const std::string* deviceName,
                        MouseInputServices& services) {
    {
        std::lock_guard<std::mutex> lock(mapHidDeviceHandlesToDescriptionsMutex);
        // A handle already in the map returns here, so the name is stored and the association
        // search runs only for a handle not yet seen.
        if (mapHidDeviceHandlesToDescriptions.count(device) != 0) {
            return;
        }
    }
    {
        std::lock_guard<std::mutex> lock(mapHidDeviceHandlesToDescriptionsMutex);
        // A null name pointer still stores an empty string, which marks the handle as seen.
        mapHidDeviceHandlesToDescriptions[device] = deviceName != nullptr ? *deviceName : "";
    }
    services.searchForHidToMonitorAssociations();
}

// Returns -1 when the digitizer has no paired screen, and contactHeld then leaves lastPenScreen as
// it was.
int32_t screenOfDigitizer(DeviceHandle device) {
    std::lock_guard<std::mutex> lock(mapHidDeviceHandlesToScreensMutex);
    const auto it = mapHidDeviceHandlesToScreens.find(device);
    return it == mapHidDeviceHandlesToScreens.end() ? -1 : it->second;
}

void contactHeld(const HidInputBlock& block, int64_t now, MouseInputServices& services) {
    // Stamped on every Held report before the current-mouse check, so the time updates even when
    // no mouse is valid.
    lastPenEventOccurred = now;
    const int32_t cm = currentMouse.load();
    if (!isValidIndex(cm)) {
        return;
    }
    showGhostAtFirstTouch(services);
    lastMoveWasPen = true;
    keysUpSinceLastPen = 0;
    // exchange returns the old value. The first Held report of a contact sets the flag and
    // continues, and later ones stop here until contactReleased or forgetTouchContacts clears it.
    if (hidTrackPenDown.exchange(true)) {
        return;  // the contact's one-time steps have run
    }
    learnDigitizerName(block.device, block.deviceName, services);
    const int32_t screen = screenOfDigitizer(block.device);
    if (screen != -1) {
        lastPenScreen = screen;
        // With mouse and touch kept apart, the touched screen is recorded, but the current mouse
        // keeps its own screen.
        if (!separateMouseAndTouch.load()) {
            setMouseScreen(cm, screen);
        }
    }
    // Reads lastPenScreen rather than screen, so an unpaired digitizer places windows on whichever
    // screen was last recorded.
    const int32_t touched = lastPenScreen.load();
    if (openOnCurrentWorkScreen.load() && touched >= 0) {
        services.setWindowPlacements(touched);
    }
}

void contactReleased(DeviceHandle device, int64_t now, MouseInputServices& services) {
    lastPenEventOccurred = now;
    // Learning starts on every release, before any bounding or focus setting is checked.
    services.startHidMonitorLearning(device);
    if (!services.isMouseBounded()) {
        const int32_t cm = currentMouse.load();
        // Instant focus return needs separate mode, a valid current mouse and keyFocusOnPenUp.
        // Otherwise either focus-return setting asks for an asynchronous foreground check.
        if (separateMouseAndTouch.load() && isValidIndex(cm)) {
            if (keyFocusOnPenUp.load()) {
                services.startInstantFocusReturn(foregroundWindows[cm].load());
            }
        } else if (returnKeyboardFocus.load() || returnFocusOnMouseChange.load()) {
            services.checkForegroundWindowAsync();
        }
    }
    // Cleared last, so the next contact's first Held report runs the one-time steps again.
    hidTrackPenDown = false;
}

}  // namespace

void processHidTouchInput(const HidInputBlock& block, MouseInputServices& services) {
    // In touch-delay mode reports return before tracking, so stored tip states stay frozen until
    // the mode is left.
    if (runescapeMode.load()) {
        return;
    }
    const uint64_t device = handleValue(block.device);
    forEachHidReport(block.data, block.dataSize, block.sizeHid, block.count,
                     [&](const uint8_t* report, size_t size) {
                         HidTipStep step;
                         {
                             std::lock_guard<std::mutex> lock(hidTouchStatesMutex);
                             step = trackHidReport(hidTouchStates, device, report, size);
                         }
                         if (step == HidTipStep::Held) {
                             // nowMs is read for each report, so every report of one block gets
                             // its own timestamp.
                             contactHeld(block, services.nowMs(), services);
                         } else if (step == HidTipStep::Released) {
                             contactReleased(block.device, services.nowMs(), services);
                         }
                     });
}

// The block points into record's name and report bytes without copying. It stays valid only while
// record lives, and processHidTouchInput uses it within this call.
void processRawHidInput(const RawInputRecord& record) {
    HidInputBlock block;
    block.device = record.device;
    block.deviceName = &record.deviceName;
    block.sizeHid = record.hid.reportSize;
    block.count = record.hid.reportCount;
    block.data = record.hid.reports.data();
    block.dataSize = record.hid.reports.size();
    processHidTouchInput(block, mouseInputServices());
}

bool touchContactHeld() {
    return hidTrackPenDown.load();
}

size_t trackedTouchContactCount() {
    std::lock_guard<std::mutex> lock(hidTouchStatesMutex);
    // Counts every key stored, up or down. Entries are only removed by forgetTouchContacts, so the
    // count grows with each new device and report id pair.
    return hidTouchStates.size();
}

void forgetTouchContacts() {
    {
        std::lock_guard<std::mutex> lock(hidTouchStatesMutex);
        hidTouchStates.clear();
    }
    hidTrackPenDown = false;
}
