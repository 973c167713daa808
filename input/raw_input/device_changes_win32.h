// The device-change rules' system calls on Windows.
#pragma once

#include "input/raw_input/device_changes.h"

DeviceChangeSystem& win32DeviceChangeSystem();
