// The macro-key table: the configuration window's drop-down choices (0 = "None.", then 47 keys)
// and the character codes stored in the settings. Stateless; any thread.
#pragma once

#include <cstdint>

constexpr int32_t MACRO_KEY_CHOICES = 48;

// The choice index whose key has this character code; 0 when none has it.
int32_t getComboOptionFromKeycode(int32_t code);
// The character code of a choice index; 0 for "None." and for indices outside the table.
int32_t getKeycodeFromComboOption(int32_t index);
