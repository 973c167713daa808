// Whose rights a web page is opened with; see web_page_opening.h. Configuration thread.
#include "ui/web_page_opening.h"

// Plain, unelevated mode opens from this process, whatever desktopUserWayFailed says. Otherwise a
// failed desktop-user way gives ShowAddress; before that, service mode takes the session user and
// elevated plain mode takes the shell. Example: (true, true, false) gives AsSessionUser, and
// (false, true, true) gives ShowAddress.
WebPageOpening chooseWebPageOpening(bool serviceMode, bool elevated, bool desktopUserWayFailed) {
    if (!serviceMode && !elevated) {
        return WebPageOpening::FromThisProcess;
    }
    if (desktopUserWayFailed) {
        return WebPageOpening::ShowAddress;
    }
    return serviceMode ? WebPageOpening::AsSessionUser : WebPageOpening::AsShellUser;
}

void openWebPageWith(const std::string& address, bool serviceMode, bool elevated,
                     WebPageWays& ways) {
    // An empty address opens nothing and shows no box.
    if (address.empty()) {
        return;
    }
    // The choice is asked twice. The first call, with no failure, picks the way. The second, made
    // only when the page was not opened, yields ShowAddress in service or elevated mode.
    // FromThisProcess returns before that, so no box follows it.
    bool opened = false;
    switch (chooseWebPageOpening(serviceMode, elevated, false)) {
        case WebPageOpening::FromThisProcess:
            ways.openFromThisProcess(address);
            return;
        case WebPageOpening::AsSessionUser:
            opened = ways.openAsSessionUser(address);
            break;
        case WebPageOpening::AsShellUser:
            opened = ways.openAsShellUser(address);
            break;
        case WebPageOpening::ShowAddress:
            break;
    }
    if (!opened &&
        chooseWebPageOpening(serviceMode, elevated, true) == WebPageOpening::ShowAddress) {
        ways.logNotOpened(address);
        ways.showAddress(address);
    }
}
