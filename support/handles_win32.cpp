// Freeing what the opaque handles' owners hold. Any thread.
#include <windows.h>

#include "support/handles.h"

namespace {

void deleteBitmap(BitmapHandle bitmap) {
    if (bitmap != nullptr) {
        DeleteObject(static_cast<HBITMAP>(bitmap));
    }
}

}  // namespace

IconBitmaps::~IconBitmaps() {
    deleteBitmap(color_);
    deleteBitmap(mask_);
}
