/*
 * Checks the real Win32 tracked font and memory-DC helpers. Fonts are read back with GetObjectA to
 * confirm the requested height, weight, underline and precision. Each creation and release is
 * followed in the shared g_resources registry.
 */
#include "support/restracker_win32.h"

#include <gtest/gtest.h>

namespace {

size_t recorded() {
    std::lock_guard<std::mutex> lock(g_resourcesMutex);
    return g_resources.size();
}

LOGFONTA describe(HFONT font) {
    LOGFONTA description{};
    GetObjectA(font, sizeof(description), &description);
    return description;
}

TEST(ResTrackerWin32, FontsAreCreatedAsAskedAndTheirReleaseLeavesTheRegistryAsItWas) {
    // No fixture clears the registry here, so counts are compared with the value taken before the
    // test.
    const size_t before = recorded();
    HFONT plain = CreateTrackedFont(-16, 600, "Segoe UI", "f8");
    HFONT link = CreateTrackedHyperlinkFont(-13, 700, "Segoe UI", "hf1");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(recorded(), before + 2);
    const LOGFONTA plainFont = describe(plain);
    const LOGFONTA linkFont = describe(link);
    EXPECT_EQ(plainFont.lfHeight, -16);
    EXPECT_EQ(plainFont.lfWeight, 600);
    EXPECT_FALSE(plainFont.lfUnderline);
    EXPECT_EQ(plainFont.lfOutPrecision, OUT_DEFAULT_PRECIS);
    EXPECT_TRUE(linkFont.lfUnderline);
    EXPECT_EQ(linkFont.lfOutPrecision, OUT_OUTLINE_PRECIS);
    EXPECT_STREQ(linkFont.lfFaceName, "Segoe UI");
    SafeDelete(plain);
    SafeDelete(link);
    EXPECT_EQ(recorded(), before);
}

TEST(ResTrackerWin32, MemoryDeviceContextsAreTrackedUntilDeleted) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateTrackedCompatibleDC(screen, "hdc1");
    // The screen DC is released at once; the memory DC created from it stays valid and tracked.
    ReleaseDC(nullptr, screen);
    ASSERT_NE(memory, nullptr);
    {
        std::lock_guard<std::mutex> lock(g_resourcesMutex);
        ASSERT_EQ(g_resources.count(memory), 1u);
        EXPECT_EQ(g_resources.at(memory).type, ResType::DC);
        EXPECT_EQ(g_resources.at(memory).name, "hdc1");
    }
    SafeDeleteDC(memory);
    std::lock_guard<std::mutex> lock(g_resourcesMutex);
    // SafeDeleteDC removes the registry entry as well as deleting the DC.
    EXPECT_EQ(g_resources.count(memory), 0u);
}

}  // namespace
