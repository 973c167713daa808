// What the engine shell hands down to the layers below it, so that no lower layer reaches up for
// it. Installed at static initialisation, on the main thread before any other thread runs: in
// the program and in every test program that links the shell alike. Each handed-down function
// runs on the thread of its caller.
#include "input/focus_return.h"
#include "monitors/window_placement_win32.h"

namespace {

// After a paired window event the focus rules look at the window in front again.
void lookAtWindowInFront() {
    checkForegroundWindowAsync(false);
}

const bool installed = (installPairedWindowHandler(lookAtWindowInFront), true);

}  // namespace
