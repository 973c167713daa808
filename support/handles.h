// Opaque system handles, so that plain logic can hold and compare them without system headers.
// The Win32 layer converts its typed handles to and from these.
#pragma once

using WindowHandle = void*;
using DeviceHandle = void*;
using IconHandle = void*;
using BitmapHandle = void*;
using FontHandle = void*;

// The colour and mask bitmaps that reading an icon's or a pointer's information (GetIconInfo)
// hands its reader, who must free them: the owner frees each one there is when it goes.
class IconBitmaps {
  public:
    IconBitmaps(BitmapHandle color, BitmapHandle mask) : color_(color), mask_(mask) {}
    ~IconBitmaps();
    IconBitmaps(const IconBitmaps&) = delete;
    IconBitmaps& operator=(const IconBitmaps&) = delete;

  private:
    BitmapHandle color_;
    BitmapHandle mask_;
};
