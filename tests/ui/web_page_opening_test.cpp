// A web page never opens with more rights than the user at the desktop has.
#include "ui/web_page_opening.h"

#include <gtest/gtest.h>

namespace {

struct OpeningCase {
    const char* name;
    bool serviceMode;
    bool elevated;
    WebPageOpening opening;
};

TEST(WebPageOpening, TheBrowserGetsTheDesktopUsersRights) {
    const OpeningCase cases[] = {
        {.name = "plain, not elevated (portable)",
         .serviceMode = false,
         .elevated = false,
         .opening = WebPageOpening::FromThisProcess},
        {.name = "plain, elevated",
         .serviceMode = false,
         .elevated = true,
         .opening = WebPageOpening::AsShellUser},
        {.name = "service mode (SYSTEM)",
         .serviceMode = true,
         .elevated = true,
         .opening = WebPageOpening::AsSessionUser},
        {.name = "service mode, elevation unread",
         .serviceMode = true,
         .elevated = false,
         .opening = WebPageOpening::AsSessionUser},
    };
    for (const OpeningCase& c : cases) {
        EXPECT_EQ(chooseWebPageOpening(c.serviceMode, c.elevated), c.opening) << c.name;
    }
}

}  // namespace
