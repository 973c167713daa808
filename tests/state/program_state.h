// Puts the program-wide state back the way the program starts it, for tests that change it: every
// row of the state's lists and the ghosts' list at its start value, initialiseArrays, the
// settings defaults, empty
// device maps, the input state that its own files keep, and no thread's standing kept.
#pragma once

#include <gtest/gtest.h>

#include <mutex>

#include "input/ghost_pointer/ghost_state.h"
#include "input/input_state_defaults.h"
#include "input/multi_keyboard/library_reach.h"
#include "input/touch/raw_touch_input.h"
#include "state/globals.h"
#include "state/settings_globals.h"

namespace program_state_detail {

inline SettingsState startSettings;

// Read once all of the program's static state is constructed, before the first test.
class StartSettingsEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { startSettings = snapshotSettings(); }
};

inline ::testing::Environment* const START_SETTINGS_ENVIRONMENT =
    ::testing::AddGlobalTestEnvironment(new StartSettingsEnvironment);

template <typename T>
void clearUnder(std::mutex& mutex, T& container) {
    std::lock_guard<std::mutex> lock(mutex);
    container.clear();
}

}  // namespace program_state_detail

// The settings the program-wide variables held when the test program started.
inline const SettingsState& settingsAtProgramStart() {
    return program_state_detail::startSettings;
}

#define CORVANE_TEST_START_ARRAY(name, type, start, afterRestoreDefaults) \
    for (auto& slot : name) {                                             \
        slot = start;                                                     \
    }
#define CORVANE_TEST_START_VALUE(name, type, start, afterRestoreDefaults, ...) name = start;

inline void resetProgramState() {
    initialiseArrays();
    CORVANE_PER_MOUSE(CORVANE_TEST_START_ARRAY)
    CORVANE_GHOST_PER_MOUSE(CORVANE_TEST_START_ARRAY)
    CORVANE_PER_KEYBOARD(CORVANE_TEST_START_ARRAY)
    CORVANE_RUNTIME_VALUES(CORVANE_TEST_START_VALUE)
    applySettings(SettingsState{});
    using program_state_detail::clearUnder;
    resetInputStateForDefaults();
    // Restore Defaults leaves the touch contacts; a test starts with none.
    forgetTouchContacts();
    // Thread ids come again with every test: a standing read in an earlier one must not serve.
    forgetThreadStandings();
    clearUnder(mapHidDeviceHandlesToScreensMutex, mapHidDeviceHandlesToScreens);
    clearUnder(mapHidDeviceHandlesToDescriptionsMutex, mapHidDeviceHandlesToDescriptions);
}

#undef CORVANE_TEST_START_ARRAY
#undef CORVANE_TEST_START_VALUE
