// The program-wide variables of the settings, one per row of state/settings_list.h, each an
// atomic starting with its setting's default; the settings reader and Restore Defaults change
// them. Any thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "state/settings_list.h"

#define CORVANE_DECLARE_SETTING(name, type, start, ...) extern std::atomic<type> name;
CORVANE_SETTINGS(CORVANE_DECLARE_SETTING)
#undef CORVANE_DECLARE_SETTING
