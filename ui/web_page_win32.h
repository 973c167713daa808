// Opening a page of the product's web site in the user's browser. Configuration thread.
#pragma once

#include <string>

#include "ui/web_page_opening.h"

// Opens the address with the shell's default verb, shown (or shown normally). A browser must
// never get more rights than the desktop user: in service mode the page is opened by the shell
// started with the token of this session's user, and when the program runs elevated by the
// shell started as a child of the desktop shell, with its rights. When that is refused (no such
// user or shell, or a copy elevated with another administrator's credentials), the address is
// logged and shown in a box the user can copy it from.
void openWebPage(const std::string& address, bool serviceMode, bool showNormally = false);

// The ways the system offers (see web_page_opening.h).
class SystemWebPageWays : public WebPageWays {
  public:
    explicit SystemWebPageWays(bool showNormally) : showNormally_(showNormally) {}
    bool openAsSessionUser(const std::string& address) override;
    bool openAsShellUser(const std::string& address) override;
    void openFromThisProcess(const std::string& address) override;
    void logNotOpened(const std::string& address) override;
    void showAddress(const std::string& address) override;

  private:
    bool showNormally_;
};
