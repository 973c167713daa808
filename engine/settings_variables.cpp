// Definitions of the settings' program-wide variables, made from engine/settings_list.h.
#include "engine/settings_variables.h"

#include "engine/settings_state.h"

#define CORVANE_DEFINE_SETTING(name, type, start, ...) \
    std::atomic<type> name{DEFAULT_SETTINGS.name};
CORVANE_SETTINGS(CORVANE_DEFINE_SETTING)
#undef CORVANE_DEFINE_SETTING
