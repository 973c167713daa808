// Puts the program-wide state back the way the program starts it, for tests that change it:
// initialiseArrays, the settings defaults, empty device maps, and the start values of the other
// counters, indices, flags, time stamps and window handles.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/globals.h"
#include "engine/settings_globals.h"

namespace program_state_detail {

// The values the variables hold before the first test runs.
class StartValues {
  public:
    // Clearing first means a second call records fresh values instead of adding a second restorer
    // for each variable.
    void take() {
        restorers_.clear();
        // The grouping is only for reading; every argument must be a std::atomic, because remember
        // takes std::atomic<T>& for each one.
        remember(mouseCount, keyboardCount, screenCount, notMouseCount, currentMouse, previousMouse,
                 currentFocusedMouse, lastMouseMoved, lastMouseMoveRawInput, currentKeyboard,
                 lastKeyboardRawInput, defaultMonitor, lastPenScreen, lastTouchScreen,
                 lastWindowPlacementScreen, assignKeyboardSelected, fullBoundsLeft, fullBoundsTop,
                 fullBoundsRight, fullBoundsBottom);
        remember(programPaused, exitOnNextEvent, tidyAndCloseDone, updateFound, scaleMouseCursor,
                 dllKeyHookInstalled, rawKeyInputListenerTempDisabled, onlyZeroOrOneScreen,
                 lastMoveWasPen, keysUpSinceLastPen, hidTrackPenDown, lastKeyWasSysKey,
                 lastKeyWasScreenSwitch, foregroundChangeEventOccurred, currentMouseChanged,
                 currentMouseIsAmbiguous, mixedMouseMovement, mixedKeyboardActions,
                 switchWindowAssignedKeyboard, lastVirtualKeyCode, lastKeyPressedState,
                 keyboardAssignedMessageTimer, notificationTimer);
        remember(hookCallbackLock, hookCallbackLockLastSet, changeForegroundLock,
                 changeForegroundLockLastSet, futCheckForegroundLock, futCheckForegroundLockLastSet,
                 runescapeLock);
        remember(lastTouchDownEventTime, lastMouseWheelEvent, lastKeyPressedTime,
                 lastPenEventOccurred, lastSetWindowPlacementTime,
                 lastCheckedForBenchmarkSaveNeeded, lastAttemptedHookAndRawInputInstall,
                 lastKeyboardSwitchOccurred, lastKeyboardRawInputOccurred, lastMouseSwitchOccurred,
                 lastMouseMoveRawInputOccurred, noBlockMouseHookUntil, mouseBenchingSince);
        remember(mouseHookEventsWithoutRawInput, mouseRawInputEventsWithoutHook,
                 keyHookEventsWithoutRawInput, keyRawInputEventsWithoutHook,
                 lowLevelKeyHookEventsWithoutDllHookEvent, mouseHookInputBenchDeltaX,
                 mouseHookInputBenchDeltaY, rawInputBenchDeltaX, rawInputBenchDeltaY);
        remember(trayWnd, guiWnd, rawInputMouseWnd, rawInputKeyboardWnd, notificationWindow,
                 assignKeyboardOverlayWindow, viewKeyboardAssignmentsWindow);
    }

    // Writes values back in the order take recorded them; before take runs, restorers_ is empty
    // and this does nothing.
    void restore() const {
        for (const auto& put : restorers_) {
            put();
        }
    }

  private:
    // The fold expression calls rememberOne once per argument, in order, and each pack element
    // deduces its own T, so one call can mix counters, flags and handles.
    template <typename... T>
    void remember(std::atomic<T>&... variables) {
        (rememberOne(variables), ...);
    }
    template <typename T>
    void rememberOne(std::atomic<T>& variable) {
        // The start value is loaded now and captured by value, while the variable is captured by
        // reference, so the variable must outlive restorers_.
        const T start = variable.load();
        restorers_.push_back([&variable, start] { variable = start; });
    }

    std::vector<std::function<void()>> restorers_;
};

// inline variables give one shared instance to every test file that includes this header.
inline StartValues startValues;
inline SettingsState startSettings;

// Read once all of the program's static state is constructed, before the first test.
class StartValuesEnvironment : public ::testing::Environment {
  public:
    // gtest runs environment SetUp after static initialisation and before the first test, so these
    // are the values the program's initialisers produced, not ones any test left behind.
    void SetUp() override {
        startValues.take();
        startSettings = snapshotSettings();
    }
};

// AddGlobalTestEnvironment takes ownership of the environment; initialising this inline variable
// is what performs the registration.
inline ::testing::Environment* const START_VALUES_ENVIRONMENT =
    ::testing::AddGlobalTestEnvironment(new StartValuesEnvironment);

// Holds the container's own mutex while clearing, matching how the program guards each of these
// maps.
template <typename T>
void clearUnder(std::mutex& mutex, T& container) {
    std::lock_guard<std::mutex> lock(mutex);
    container.clear();
}

}  // namespace program_state_detail

// The settings the program-wide variables held when the test program started.
inline const SettingsState& settingsAtProgramStart() {
    // Before the environment's SetUp runs, this is still a default-constructed SettingsState.
    return program_state_detail::startSettings;
}

// Order matters: the recorded start values are restored after the first two steps, so they win
// over anything those steps wrote to the same variables, and the device maps are emptied last.
inline void resetProgramState() {
    initialiseArrays();
    // Applies a default-constructed SettingsState, not settingsAtProgramStart(), so every test
    // starts from the defaults.
    applySettings(SettingsState{});
    program_state_detail::startValues.restore();
    using program_state_detail::clearUnder;
    clearUnder(hidTouchStatesMutex, hidTouchStates);
    clearUnder(mapHidDeviceHandlesToScreensMutex, mapHidDeviceHandlesToScreens);
    clearUnder(mapHidDeviceHandlesToDescriptionsMutex, mapHidDeviceHandlesToDescriptions);
}
