/*
 * Checks the mapping between macro combo-box indices and key codes in both directions, over sample
 * rows, the whole table and values outside it.
 */
#include "support/macro_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

TEST(MacroKeys, KnownRows) {
    const std::vector<std::pair<int32_t, int32_t>> rows = {
        {1, 'A'},  {17, 'Q'}, {20, 'T'}, {26, 'Z'}, {27, '1'}, {35, '9'},
        {36, '0'}, {37, 96},  {38, 45},  {39, 61},  {40, 91},  {41, 93},
        {42, 59},  {43, 39},  {44, 35},  {45, 44},  {46, 46},  {47, 47},
    };
    for (const auto& [index, code] : rows) {
        EXPECT_EQ(getKeycodeFromComboOption(index), code) << index;
        EXPECT_EQ(getComboOptionFromKeycode(code), index) << code;
    }
}

TEST(MacroKeys, RoundTripOverTheWholeTable) {
    std::set<int32_t> codes;
    for (int32_t index = 1; index < MACRO_KEY_CHOICES; ++index) {
        const int32_t code = getKeycodeFromComboOption(index);
        EXPECT_NE(code, 0) << index;
        EXPECT_EQ(getComboOptionFromKeycode(code), index) << index;
        codes.insert(code);
    }
    // 47 distinct codes for indices 1 to 47 means no two indices share a code, so the reverse
    // lookup is unambiguous.
    EXPECT_EQ(codes.size(), 47u);
}

TEST(MacroKeys, OutsideTheTable) {
    for (int32_t index : {0, -1, 48, 1000}) {
        EXPECT_EQ(getKeycodeFromComboOption(index), 0) << index;
    }
    // Lower-case 'q' gives 0 although 'Q' is in the table, so the reverse lookup matches codes
    // exactly.
    for (int32_t code : {0, -1, 97, int{'q'}, int{'!'}, 0x5B5B}) {
        EXPECT_EQ(getComboOptionFromKeycode(code), 0) << code;
    }
}

}  // namespace
