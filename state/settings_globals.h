// Moves settings between the program-wide state and a SettingsState value. Each container is
// copied whole under its own mutex, one lock at a time (callers may hold fileMutex first).
// Any thread.
#pragma once

#include "state/settings_state.h"

// A consistent copy of everything CONFIG.ini holds.
SettingsState snapshotSettings();

// Sets every setting and replaces the five containers with the state's.
void applySettings(const SettingsState& state);

// The save step that remembers this run's calibrations: the benchmark of every registered mouse
// is stored under its device name in lastSavedMouseBenchmarks (mice of earlier runs stay).
void recordCurrentMouseBenchmarks();

// The on/off and number settings alone, containers left empty and untouched: for callers that
// change single settings while the input threads keep filling the containers.
SettingsState snapshotScalarSettings();
void applyScalarSettings(const SettingsState& state);
