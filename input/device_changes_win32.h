// The device-change rules' system calls on Windows.
#pragma once

#include "input/device_changes.h"

DeviceChangeSystem& win32DeviceChangeSystem();
