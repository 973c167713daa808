// The mouse-input thread's services carried out with the system.
#pragma once

#include "input/mouse_input_services.h"

MouseInputServices& systemMouseInputServices();
