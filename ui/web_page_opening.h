// Whose rights a web page is opened with. A browser must never get more rights than the user at
// the desktop: not the service's (service mode), and not an elevated administrator's (plain
// mode, started elevated). When the desktop user's way cannot be taken, the address is shown
// for the user to copy. Configuration thread.
#pragma once

#include <string>

enum class WebPageOpening {
    // The shell's default action from this process: it has the user's own rights.
    FromThisProcess,
    // A process of the session's logged-on user, from the user's token (the program has the
    // service's rights).
    AsSessionUser,
    // A process of the desktop shell (Explorer): with the rights the shell was given, which
    // are the desktop user's without elevation. Refused when the program was elevated with
    // another administrator's credentials, and impossible without a shell.
    AsShellUser,
    // A small box with the address the user can copy into a browser.
    ShowAddress,
};

// The way to open a page; desktopUserWayFailed: the session user's or the shell's way was
// tried and could not open it.
WebPageOpening chooseWebPageOpening(bool serviceMode, bool elevated, bool desktopUserWayFailed);

// The ways as the system offers them, so the order runs on any host.
class WebPageWays {
  public:
    virtual ~WebPageWays() = default;
    // Each true when the page was handed to a browser.
    virtual bool openAsSessionUser(const std::string& address) = 0;
    virtual bool openAsShellUser(const std::string& address) = 0;
    virtual void openFromThisProcess(const std::string& address) = 0;
    // Logs that the page could not be opened with the desktop user's rights.
    virtual void logNotOpened(const std::string& address) = 0;
    // Shows the address box; it returns at once and the box closes itself when answered.
    virtual void showAddress(const std::string& address) = 0;
};

void openWebPageWith(const std::string& address, bool serviceMode, bool elevated,
                     WebPageWays& ways);
