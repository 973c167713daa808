// Definitions of the settings' program-wide variables, made from state/settings_list.h.
#include "state/settings_variables.h"

#include "state/settings_state.h"

#define CORVANE_DEFINE_SETTING(name, type, start, ...) \
    std::atomic<type> name{DEFAULT_SETTINGS.name};
CORVANE_SETTINGS(CORVANE_DEFINE_SETTING)
#undef CORVANE_DEFINE_SETTING
