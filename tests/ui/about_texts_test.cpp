#include "ui/about_texts.h"

#include <gtest/gtest.h>

namespace {

TEST(AboutTexts, ServiceModeWinsOverPortable) {
    struct Case {
        bool serviceMode;
        bool portableMode;
        std::wstring text;
    };
    const Case cases[] = {
        {.serviceMode = true, .portableMode = true, .text = L"Enterprise Mode"},
        {.serviceMode = true, .portableMode = false, .text = L"Enterprise Mode"},
        {.serviceMode = false, .portableMode = true, .text = L"Portable Mode"},
        {.serviceMode = false, .portableMode = false, .text = L"Standard Mode"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(aboutModeText(c.serviceMode, c.portableMode), c.text)
            << c.serviceMode << c.portableMode;
    }
}

TEST(AboutTexts, VersionLineDropsTheFirstDigitOfTheVersion) {
    EXPECT_EQ(aboutVersionLine("221"), L"Corvane 2.21\n\n");
    EXPECT_EQ(aboutVersionLine(""), L"Corvane 2.\n\n");
}

TEST(AboutTexts, EachLinkOpensItsPageOfTheSite) {
    EXPECT_EQ(aboutLinkAddress(ABOUT_MANUAL_LINK_ID), "https://www.corvane.app/user-manual/");
    EXPECT_EQ(aboutLinkAddress(ABOUT_FAQ_LINK_ID), "https://www.corvane.app/faqs/");
    EXPECT_EQ(aboutLinkAddress(ABOUT_TERMS_LINK_ID),
              "https://www.corvane.app/terms-and-conditions/");
    EXPECT_EQ(aboutLinkAddress(8), "");
}

}  // namespace
