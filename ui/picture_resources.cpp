// The table of the windows' pictures; see picture_resources.h.
#include "ui/picture_resources.h"

#include "state/globals.h"

// Each entry gives the program-wide icon, its resource id, and its width and height at 96 DPI. The
// question mark's 20 by 19 matches the help icon control in the keyboard assignments window.
const PictureResource WINDOW_PICTURES[5] = {
    {&cvnHandIcon, 107, 79, 79},  {&cvnLogoIcon, 105, 79, 79},   {&questionMarkIcon, 104, 20, 19},
    {&switchOnIcon, 103, 76, 36}, {&switchOffIcon, 102, 76, 36},
};

// An entry is found by the address of the atomic, not by the handle it holds.
const PictureResource* pictureResourceOf(const std::atomic<IconHandle>* loaded) {
    for (const PictureResource& picture : WINDOW_PICTURES) {
        if (picture.loaded == loaded) {
            return &picture;
        }
    }
    return nullptr;
}
