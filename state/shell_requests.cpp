// Where the lower layers find the engine shell's requests. Any thread.
#include "state/shell_requests.h"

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
