// The keyboard rules' services carried out with the system.
#pragma once

#include "input/multi_keyboard/keyboard_input_services.h"

KeyboardInputServices& systemKeyboardInputServices();
