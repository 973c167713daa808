// A web page never opens with more rights than the user at the desktop has; when the desktop
// user's way is refused (an elevated copy run with another administrator's credentials, no
// shell, no session user), the address is logged and shown for the user to copy.
#include "ui/web_page_opening.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One row: the three inputs of chooseWebPageOpening and the way it must choose.
struct OpeningCase {
    const char* name;
    bool serviceMode;
    bool elevated;
    bool desktopUserWayFailed;
    WebPageOpening opening;
};

// Outside service mode, an unelevated run opens from this process and an elevated one goes through
// the shell's user; in service mode the elevated flag makes no difference and the session user is
// used; once the desktop user's way has failed, only the address is shown.
TEST(WebPageOpening, TheBrowserGetsTheDesktopUsersRights) {
    const OpeningCase cases[] = {
        {.name = "plain, not elevated (portable)",
         .serviceMode = false,
         .elevated = false,
         .desktopUserWayFailed = false,
         .opening = WebPageOpening::FromThisProcess},
        {.name = "plain, elevated",
         .serviceMode = false,
         .elevated = true,
         .desktopUserWayFailed = false,
         .opening = WebPageOpening::AsShellUser},
        {.name = "plain, elevated, the shell refused or absent",
         .serviceMode = false,
         .elevated = true,
         .desktopUserWayFailed = true,
         .opening = WebPageOpening::ShowAddress},
        {.name = "service mode (SYSTEM)",
         .serviceMode = true,
         .elevated = true,
         .desktopUserWayFailed = false,
         .opening = WebPageOpening::AsSessionUser},
        {.name = "service mode, elevation unread",
         .serviceMode = true,
         .elevated = false,
         .desktopUserWayFailed = false,
         .opening = WebPageOpening::AsSessionUser},
        {.name = "service mode, no session user's token",
         .serviceMode = true,
         .elevated = true,
         .desktopUserWayFailed = true,
         .opening = WebPageOpening::ShowAddress},
    };
    for (const OpeningCase& c : cases) {
        EXPECT_EQ(chooseWebPageOpening(c.serviceMode, c.elevated, c.desktopUserWayFailed),
                  c.opening)
            << c.name;
    }
}

// Records each call as a prefix plus the address, in call order, and lets a row decide whether the
// session-user and shell ways succeed; the other three ways return nothing and only record.
class RecordingWays : public WebPageWays {
  public:
    // Both ways succeed unless a row turns them off.
    bool sessionUserOpens = true;
    bool shellOpens = true;
    std::vector<std::string> calls;

    bool openAsSessionUser(const std::string& address) override {
        calls.push_back("session user " + address);
        return sessionUserOpens;
    }
    bool openAsShellUser(const std::string& address) override {
        calls.push_back("shell " + address);
        return shellOpens;
    }
    void openFromThisProcess(const std::string& address) override {
        calls.push_back("this process " + address);
    }
    void logNotOpened(const std::string& address) override { calls.push_back("log " + address); }
    void showAddress(const std::string& address) override { calls.push_back("box " + address); }
};

// Fixes the order of calls openWebPageWith makes: a single desktop-user attempt, and if it fails a
// log entry followed by the box, with no fallback to opening from this process. The unelevated row
// makes no desktop-user attempt, so its failure flag has no effect.
TEST(WebPageOpening, ARefusedDesktopUserWayIsLoggedAndShowsTheAddressNeverAnElevatedBrowser) {
    const std::string page = "https://example.test/faqs/";
    struct Row {
        const char* name;
        bool serviceMode;
        bool elevated;
        bool desktopUserOpens;
        std::vector<std::string> calls;
    };
    const Row rows[] = {
        {.name = "elevated, the shell opens it",
         .serviceMode = false,
         .elevated = true,
         .desktopUserOpens = true,
         .calls = {"shell " + page}},
        {.name = "elevated with another administrator's credentials",
         .serviceMode = false,
         .elevated = true,
         .desktopUserOpens = false,
         .calls = {"shell " + page, "log " + page, "box " + page}},
        {.name = "service mode without the session user",
         .serviceMode = true,
         .elevated = true,
         .desktopUserOpens = false,
         .calls = {"session user " + page, "log " + page, "box " + page}},
        {.name = "not elevated",
         .serviceMode = false,
         .elevated = false,
         .desktopUserOpens = false,
         .calls = {"this process " + page}},
    };
    for (const Row& row : rows) {
        RecordingWays ways;
        // Both ways are set from one flag because each row reaches at most one of them.
        ways.sessionUserOpens = row.desktopUserOpens;
        ways.shellOpens = row.desktopUserOpens;
        openWebPageWith(page, row.serviceMode, row.elevated, ways);
        EXPECT_EQ(ways.calls, row.calls) << row.name;
    }
    RecordingWays ways;
    // An empty address leads to no call at all, not even the log or the box.
    openWebPageWith("", false, true, ways);
    EXPECT_TRUE(ways.calls.empty());
}

}  // namespace
