// Where the rules find the program's services. Installed once at start-up, read by every thread.
#include "input/mouse_input_services.h"

#include "support/installed_service.h"

namespace {

InstalledService<MouseInputServices> installed;

}  // namespace

MouseInputServices& mouseInputServices() {
    return installed.get();
}

void installMouseInputServices(MouseInputServices& services) {
    installed.install(services);
}
