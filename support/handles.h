// Opaque system handles, so that plain logic can hold and compare them without system headers.
// The Win32 layer converts its typed handles to and from these.
#pragma once

using WindowHandle = void*;
using DeviceHandle = void*;
using IconHandle = void*;
using BitmapHandle = void*;
using FontHandle = void*;
