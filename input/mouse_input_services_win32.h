// The system's implementation of the mouse-input thread's services.
#pragma once

#include "input/mouse_input_services.h"

MouseInputServices& systemMouseInputServices();
