// The keyboard hook's services carried out with the system. Main thread.
#pragma once

#include "input/hooks/key_hook_services.h"

KeyHookServices& systemKeyHookServices();
