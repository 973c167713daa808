/*
 * Table tests for the pure input predicates: each case pairs an input with its expected result and
 * prints the input in hex on failure. The last two tests check the absolute-injection factor and
 * the mostly-white threshold at their edge values.
 */
#include "support/input_predicates.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

TEST(InputPredicates, IgnoreThisKeyTable) {
    // Each true code sits next to false ones such as 0x28 and 0x2A, so the table pins the edges of
    // the accepted ranges; -1 and 0 cover inputs outside them.
    const std::vector<std::pair<int32_t, bool>> cases = {
        {0x29, true},  {0x2B, true},  {0x2F, true},  {0x5D, true},  {0x5E, true},  {0x5F, true},
        {0xA6, true},  {0xB0, true},  {0xB9, true},  {0xF7, true},  {0xFF, true},  {0x28, false},
        {0x2A, false}, {0x30, false}, {0x5C, false}, {0x60, false}, {0xA5, false}, {0xBA, false},
        {0xF6, false}, {-1, false},   {0x41, false}, {0, false},
    };
    for (const auto& [vk, expected] : cases) {
        EXPECT_EQ(ignoreThisKey(vk), expected) << std::hex << vk;
    }
}

TEST(InputPredicates, IsPenEventTable) {
    // The low byte may vary freely, but changing any of the three bytes above it, as in 0xFF515600
    // or 0xFE515700, makes the event not a pen event.
    const std::vector<std::pair<uint64_t, bool>> cases = {
        {0xFF515700, true},       {0xFF515701, true},
        {0xFF5157FF, true},       {0xFFFFFFFF'FF515780ull, true},  // upper 32 bits are not examined
        {0x12349, true},  // the program's own delayed touch click
        {0xFF515600, false},      {0xFE515700, false},
        {0x7F515700, false},      {0xFF505700, false},
        {0x12348, false},         {0, false},
        {0x1'00012349ull, false},  // the delayed-click mark is compared whole
    };
    for (const auto& [extra, expected] : cases) {
        MouseHookEvent event;
        event.extraInfo = extra;
        EXPECT_EQ(IsPenEvent(event), expected) << std::hex << extra;
    }
}

TEST(InputPredicates, ButtonUpMessages) {
    // 0x1'0202 is false, so the whole value is compared and not just its low 16 bits.
    const std::vector<std::pair<uintptr_t, bool>> cases = {
        {0x0202, true},  {0x0205, true},  {0x0208, true},  {0x020C, true},
        {0x0201, false}, {0x0204, false}, {0x0207, false}, {0x020B, false},
        {0x020A, false}, {0x020E, false}, {0x0200, false}, {0x1'0202, false},
    };
    for (const auto& [message, expected] : cases) {
        EXPECT_EQ(isMouseHookEventButtonUp(message), expected) << std::hex << message;
    }
}

TEST(InputPredicates, ClickConversionTable) {
    // Each single flag maps to one message, and two flags may share one: 0x0040 and 0x0100 both
    // give 0x020B. Combined, unknown or no flags give 0.
    const std::vector<std::pair<uint16_t, uint16_t>> cases = {
        {0x0001, 0x0201}, {0x0002, 0x0202}, {0x0004, 0x0204}, {0x0008, 0x0205}, {0x0010, 0x0207},
        {0x0020, 0x0208}, {0x0040, 0x020B}, {0x0080, 0x020C}, {0x0100, 0x020B}, {0x0200, 0x020C},
        {0x0400, 0x020A}, {0x0800, 0x020E}, {0x0003, 0},      {0x0401, 0},      {0x1000, 0},
        {0x8000, 0},      {0, 0},           {0xFFFF, 0},
    };
    for (const auto& [flags, message] : cases) {
        EXPECT_EQ(convertRawInputMouseClickToHookFormat(flags), message) << std::hex << flags;
    }
}

TEST(InputPredicates, AbsoluteInjectionUsesTheTruncatedFactor) {
    // The expected values match 65535 / size in integer division: 34.13 becomes 34 for 1920 and
    // 60.68 becomes 60 for 1080. Zero and negative sizes give 0.
    EXPECT_EQ(absoluteInjectionFactor(1920), 34);
    EXPECT_EQ(1919 * absoluteInjectionFactor(1920), 1919 * 34);
    EXPECT_EQ(absoluteInjectionFactor(1080), 60);
    EXPECT_EQ(absoluteInjectionFactor(0), 0);
    EXPECT_EQ(absoluteInjectionFactor(-5), 0);
}

TEST(InputPredicates, MostlyWhiteThreshold) {
    // 32 x 32 area: white, black, exactly 128 on average, just above.
    const int64_t pixels = 32 * 32;
    EXPECT_TRUE(isMostlyWhiteSum(32, 32, pixels * 3 * 255));
    EXPECT_FALSE(isMostlyWhiteSum(32, 32, 0));
    EXPECT_FALSE(isMostlyWhiteSum(32, 32, pixels * 3 * 128));
    // The threshold is strict: an average of exactly 128 per channel is not enough, but one unit
    // more is.
    EXPECT_TRUE(isMostlyWhiteSum(32, 32, pixels * 3 * 128 + 1));
    // A whole 4K screen of white does not overflow.
    EXPECT_TRUE(isMostlyWhiteSum(3840, 2160, int64_t{3840} * 2160 * 3 * 255));
}

}  // namespace
