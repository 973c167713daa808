// The configuration window's view of the program-wide state, and the runtime reset of Restore
// Defaults. Configuration thread.
#include "engine/globals.h"
#include "engine/settings_globals.h"
#include "ui/config_controls.h"

ConfigSettings readConfigSettings() {
    ConfigSettings settings;
    static_cast<SettingsState&>(settings) = snapshotScalarSettings();
    settings.programPaused = programPaused;
    settings.scaleMouseCursor = scaleMouseCursor;
    return settings;
}

void writeConfigSettings(const ConfigSettings& settings) {
    applyScalarSettings(settings);
    programPaused = settings.programPaused;
    scaleMouseCursor = settings.scaleMouseCursor;
}

void resetRuntimeStateForDefaults() {
    for (std::atomic<bool>* flag :
         {&currentMouseIsAmbiguous, &lastKeyWasScreenSwitch, &mixedKeyboardActions,
          &switchWindowAssignedKeyboard, &lastKeyPressedState, &currentMouseChanged,
          &onlyZeroOrOneScreen, &mixedMouseMovement, &lastMoveWasPen,
          &foregroundChangeEventOccurred, &lastKeyWasSysKey}) {
        *flag = false;
    }
    for (std::atomic<int32_t>* value :
         {&lastMouseMoved, &lastKeyboardRawInput, &mouseHookEventsWithoutRawInput,
          &mouseRawInputEventsWithoutHook, &keyHookEventsWithoutRawInput,
          &keyRawInputEventsWithoutHook, &lastMouseMoveRawInput, &keyboardCount, &defaultMonitor,
          &notMouseCount, &mouseCount, &keysUpSinceLastPen, &currentMouse, &currentFocusedMouse,
          &fullBoundsLeft, &fullBoundsTop}) {
        *value = 0;
    }
    lastVirtualKeyCode = 0;
    for (std::atomic<int64_t>* time :
         {&lastKeyboardRawInputOccurred, &lastKeyboardSwitchOccurred, &noBlockMouseHookUntil,
          &lastMouseMoveRawInputOccurred, &lastMouseSwitchOccurred, &lastPenEventOccurred}) {
        *time = 0;
    }
    for (std::atomic<int64_t>* time :
         {&lastTouchDownEventTime, &lastMouseWheelEvent, &lastKeyPressedTime}) {
        *time = -1;
    }
    for (std::atomic<int32_t>* index : {&lastTouchScreen, &currentKeyboard, &previousMouse,
                                        &lastPenScreen, &lastWindowPlacementScreen}) {
        *index = -1;
    }
    fullBoundsRight = 1600;
    fullBoundsBottom = 800;
    screenCount = 1;
    // The input threads use these containers at any moment: each is emptied under its own lock,
    // one lock at a time.
    {
        std::lock_guard<std::mutex> lock(keyDecisionBufferMutex);
        keyDecisionBuffer.clear();
    }
    {
        std::lock_guard<std::mutex> lock(savedKeyboardAssignmentsMutex);
        savedKeyboardAssignments.clear();
    }
    {
        std::lock_guard<std::mutex> lock(lastSavedMouseBenchmarksMutex);
        lastSavedMouseBenchmarks.clear();
    }
    {
        std::lock_guard<std::mutex> lock(mouseResidesOnMonitorMutex);
        mouseResidesOnMonitor.clear();
    }
}

void resetDeviceStateAfterMonitorCheck(int64_t now) {
    rawInputBenchDeltaX = 0;
    rawInputBenchDeltaY = 0;
    mouseHookInputBenchDeltaX = 0;
    mouseHookInputBenchDeltaY = 0;
    onScreen[0] = defaultMonitor.load();
    mouseBenchingSince = now;
    {
        std::lock_guard<std::mutex> lock(hidDeviceDescriptionToMonitorDescriptionMapMutex);
        hidDeviceDescriptionToMonitorDescriptionMap.clear();
    }
    {
        std::lock_guard<std::mutex> lock(mapHidDeviceHandlesToScreensMutex);
        mapHidDeviceHandlesToScreens.clear();
    }
}
