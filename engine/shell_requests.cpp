// Where the lower layers find the engine shell's requests. Any thread.
#include "engine/shell_requests.h"

#include "support/installed_service.h"

namespace {

InstalledService<ShellRequests> installed;

}  // namespace

ShellRequests& shellRequests() {
    return installed.get();
}

void installShellRequests(ShellRequests& requests) {
    installed.install(requests);
}
