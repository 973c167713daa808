/*
 * Tests the resource registry against a fake GDI. The tracked create and release helpers take a
 * GdiSystem, so FakeGdi hands out numbered handles and records which release call was made. The
 * tests read the shared g_resources map under g_resourcesMutex. The fixture empties that map
 * before each test, because it is process-wide and entries would otherwise carry over between
 * tests.
 */
#include "support/restracker.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// Hands out fresh fake handles and records every release.
class FakeGdi : public GdiSystem {
  public:
    uintptr_t next = 0x1000;
    bool failCreation = false;
    std::vector<FontRequest> fonts;
    std::vector<std::string> releases;

    // The counter advances even when creation fails, so every handle handed out is distinct. With
    // failCreation set, the result is null instead.
    void* fresh() {
        next += 0x10;
        return failCreation ? nullptr : reinterpret_cast<void*>(next);
    }
    void* createFont(const FontRequest& request) override {
        fonts.push_back(request);
        return fresh();
    }
    void* createCompatibleDC(void*) override { return fresh(); }
    void* loadIcon(void*, uint16_t) override { return fresh(); }
    void deleteObject(void*) override { releases.push_back("DeleteObject"); }
    void destroyIcon(void*) override { releases.push_back("DestroyIcon"); }
    void deleteDC(void*) override { releases.push_back("DeleteDC"); }
};

class ResTrackerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::lock_guard<std::mutex> lock(g_resourcesMutex);
        g_resources.clear();
    }
    static size_t recorded() {
        std::lock_guard<std::mutex> lock(g_resourcesMutex);
        return g_resources.size();
    }
    FakeGdi gdi;
};

void* handle(uintptr_t value) {
    return reinterpret_cast<void*>(value);
}

TEST_F(ResTrackerTest, TrackingAHandleTwiceKeepsOneEntryWithTheSecondKindAndLabel) {
    Track(handle(0x40), ResType::Font, "first");
    Track(handle(0x40), ResType::DC, "second");
    std::lock_guard<std::mutex> lock(g_resourcesMutex);
    ASSERT_EQ(g_resources.size(), 1u);
    EXPECT_EQ(g_resources.at(handle(0x40)).type, ResType::DC);
    EXPECT_EQ(g_resources.at(handle(0x40)).name, "second");
}

TEST_F(ResTrackerTest, ReleasingNullChangesNothingAndCallsNoSystemFunction) {
    // Tracking null does add an entry, as the final count of 1 shows; only the releases ignore
    // null.
    Track(nullptr, ResType::Font, "failed");
    safeDeleteObjectWith(gdi, nullptr);
    safeDestroyIconWith(gdi, nullptr);
    safeDeleteDCWith(gdi, nullptr);
    EXPECT_TRUE(gdi.releases.empty());
    EXPECT_EQ(recorded(), 1u);
}

TEST_F(ResTrackerTest, EachCreationAndItsReleaseLeaveTheRegistryAsItWas) {
    // This entry stays throughout, so a count of 1 after each release shows that the release
    // removed only its own handle.
    Track(handle(0x8), ResType::Brush, "kept");
    struct Case {
        void* (*create)(GdiSystem&);
        void (*release)(GdiSystem&, void*);
        ResType type;
        const char* systemCall;
    };
    const Case cases[] = {
        {[](GdiSystem& g) {
             return createTrackedFontWith(g, plainFontRequest(-14, 400, "F"), "f");
         },
         safeDeleteObjectWith, ResType::Font, "DeleteObject"},
        {[](GdiSystem& g) { return createTrackedCompatibleDCWith(g, handle(0x77), "hdc1"); },
         safeDeleteDCWith, ResType::DC, "DeleteDC"},
        {[](GdiSystem& g) { return loadTrackedIconWith(g, nullptr, 0x10065, "icon"); },
         safeDestroyIconWith, ResType::Icon, "DestroyIcon"},
    };
    for (const Case& c : cases) {
        void* created = c.create(gdi);
        {
            std::lock_guard<std::mutex> lock(g_resourcesMutex);
            ASSERT_EQ(g_resources.count(created), 1u);
            EXPECT_EQ(g_resources.at(created).type, c.type);
        }
        c.release(gdi, created);
        EXPECT_EQ(gdi.releases.back(), c.systemCall);
        EXPECT_EQ(recorded(), 1u);
    }
}

TEST_F(ResTrackerTest, AnUntrackedHandleIsFreedAllTheSame) {
    // The release still reaches the system for a handle the registry never saw, and the registry
    // stays empty.
    safeDeleteObjectWith(gdi, handle(0x99));
    EXPECT_EQ(gdi.releases, std::vector<std::string>{"DeleteObject"});
    EXPECT_EQ(recorded(), 0u);
}

TEST_F(ResTrackerTest, AFailedCreationIsRecordedAsTheNullHandleAndReported) {
    gdi.failCreation = true;
    // Both failed fonts are tracked under the null handle, so f7 replaces f6 and the report lists
    // a single leak at handle=0.
    EXPECT_EQ(createTrackedFontWith(gdi, plainFontRequest(24, 400, "Segoe UI"), "f6"), nullptr);
    EXPECT_EQ(createTrackedFontWith(gdi, plainFontRequest(30, 400, "Segoe UI"), "f7"), nullptr);
    EXPECT_EQ(leakReport(),
              "\n==== GDI RESOURCE LEAK REPORT ====\nLEAK: Font | f7 | handle=0\nTotal leaks: 1\n");
}

TEST_F(ResTrackerTest, LeakReportListsEachEntryInHandleOrder) {
    // Tracked out of order, yet the report lists 0x1b0 before 0x2a0, so it is sorted by handle
    // value, not by insertion.
    Track(handle(0x2a0), ResType::Font, "f1");
    Track(handle(0x1b0), ResType::DC, "hdc2");
    EXPECT_EQ(leakReport(),
              "\n==== GDI RESOURCE LEAK REPORT ====\n"
              "LEAK: DC | hdc2 | handle=0x1b0\n"
              "LEAK: Font | f1 | handle=0x2a0\n"
              "Total leaks: 2\n");
}

TEST_F(ResTrackerTest, EmptyRegistryReportsNoLeaks) {
    EXPECT_EQ(leakReport(), "\n==== GDI RESOURCE LEAK REPORT ====\nTotal leaks: 0\n");
}

TEST(FontRequestTest, PlainAndHyperlinkFontsDifferInUnderlineAndPrecision) {
    const FontRequest plain = plainFontRequest(-16, 600, "Segoe UI");
    const FontRequest link = hyperlinkFontRequest(-13, 700, "Segoe UI");
    EXPECT_EQ(plain.height, -16);
    EXPECT_EQ(plain.weight, 600);
    EXPECT_FALSE(plain.underline);
    EXPECT_FALSE(plain.outlinePrecision);
    EXPECT_TRUE(link.underline);
    EXPECT_TRUE(link.outlinePrecision);
    EXPECT_EQ(link.face, "Segoe UI");
}

TEST(FontRequestTest, AFaceOf31CharactersIsKeptWholeAndALongerOneIsCut) {
    const std::string exact(31, 'a');
    EXPECT_EQ(hyperlinkFontRequest(1, 1, exact).face, exact);
    // The two extra characters are dropped, leaving exactly the 31-character face.
    EXPECT_EQ(hyperlinkFontRequest(1, 1, exact + "bc").face, exact);
}

TEST_F(ResTrackerTest, ThreadsTrackingAndReleasingAtOnceLeaveAConsistentRegistry) {
    std::vector<std::thread> threads;
    for (uintptr_t t = 0; t < 8; ++t) {
        threads.emplace_back([t] {
            for (uintptr_t i = 1; i <= 500; ++i) {
                // The thread number goes in the high bits, and i never exceeds 500, which is below
                // 0x10000, so every handle is distinct across threads.
                void* h = handle((t << 16) | i);
                Track(h, ResType::DC, "hdc1");
                if (i % 2 == 0) {
                    Untrack(h);
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Each of the 8 threads untracks its 250 even-numbered handles and keeps its 250 odd ones,
    // giving 2000.
    EXPECT_EQ(recorded(), 8u * 250u);
}

}  // namespace
