// Flags of the mouse input that the raw-input side replays at a mouse's own position.
#pragma once

#include <cstdint>

#include "support/windows_values.h"
