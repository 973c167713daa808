// Where the rules find the program's services. Installed once at static initialisation, read by
// every thread.
#include "input/mouse_input_services.h"

#include <atomic>

namespace {

// Constant-initialised, so an installer in another file's static initialisation finds it ready.
std::atomic<MouseInputServices*> installed{nullptr};

}  // namespace

MouseInputServices& mouseInputServices() {
    return *installed.load();
}

void installMouseInputServices(MouseInputServices& services) {
    installed = &services;
}
