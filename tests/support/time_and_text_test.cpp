#include "support/time_and_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <tuple>
#include <vector>

namespace {

TEST(GetTimeMillis, FollowsTheWallClockInMilliseconds) {
    const int64_t before = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
    const int64_t first = getTimeMillis();
    const int64_t second = getTimeMillis();
    EXPECT_GE(first, before);
    EXPECT_GE(second, first);
    EXPECT_LT(second - before, 5000);
    // Some time after 2020-01-01: the unit is milliseconds, not seconds or microseconds.
    EXPECT_GT(first, 1577836800000LL);
    EXPECT_LT(first, 1577836800000LL * 100);
}

TEST(GetTimeMillis, NeverGoesBackwards) {
    int64_t previous = getTimeMillis();
    for (int i = 0; i < 100000; ++i) {
        const int64_t now = getTimeMillis();
        ASSERT_GE(now, previous);
        previous = now;
    }
}

TEST(ElapsedTime, CountsOnlyTheClocksForwardSteps) {
    ElapsedTime elapsed(1'000'000);
    EXPECT_EQ(elapsed.advance(1'000'020), 20);
    EXPECT_EQ(elapsed.advance(1'000'020 - 3'600'000), 20);  // the system time set back an hour
    EXPECT_EQ(elapsed.advance(1'000'020 - 3'600'000 + 31), 51);
    EXPECT_EQ(elapsed.advance(1'000'020 - 3'600'000 + 30), 51);
}

TEST(CurrentDateTime, HasFourDigitYearAndTwentyFourHourTime) {
    const std::string text = currentDateTime();
    EXPECT_TRUE(std::regex_match(text, std::regex("\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}")))
        << text;
}

TEST(RandZeroToOne, StaysWithinZeroAndOne) {
    std::srand(7);
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 200000; ++i) {
        const float value = randZeroToOne();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    // It spreads over the whole range, not a corner of it.
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
}

TEST(SafeStringToFloat, TakesOnlyAWholeNumber) {
    const std::vector<std::tuple<std::string, float>> cases = {
        {"1.5", 1.5f},   {"-2.25", -2.25f},       {"1e3", 1000.0f}, {"  3.5", 3.5f},
        {"0", 0.0f},     {"3.5 ", 0.0f},          {"3.5x", 0.0f},   {"", 0.0f},
        {"abc", 0.0f},   {"1e39", 0.0f},          {"-1e39", 0.0f},  {".", 0.0f},
        {"2.5\n", 0.0f}, {"1.234568", 1.234568f},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(safeStringToFloat(text), expected) << "\"" << text << "\"";
    }
    EXPECT_EQ(safeStringToFloat(std::string("2.5\0"
                                            "1",
                                            5)),
              0.0f);
}

TEST(SafeStringToDouble, TakesOnlyAWholeNumberWithDoublePrecision) {
    const std::vector<std::tuple<std::string, double>> cases = {
        {"1.5", 1.5},   {"  -2.25", -2.25}, {"3.5 ", 0.0},
        {"3.5x", 0.0},  {"", 0.0},          {"1e39", 1e39},
        {"1e309", 0.0}, {"2.5\n", 0.0},     {"29.9999999", 29.9999999},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(safeStringToDouble(text), expected) << "\"" << text << "\"";
    }
    // Below 30 as a double, where the float is 30 itself.
    EXPECT_LT(safeStringToDouble("29.9999999"), 30.0);
    EXPECT_EQ(safeStringToFloat("29.9999999"), 30.0f);
}

TEST(IsNumeric, AcceptsOnlyARunOfDigits) {
    const std::vector<std::tuple<std::string, bool>> cases = {
        {"7", true},    {"000123", true}, {"", false},   {"-1", false}, {"1 ", false},
        {"1.0", false}, {"1a", false},    {"+1", false}, {" 1", false}, {"\xd9", false},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(isNumeric(text), expected) << "\"" << text << "\"";
    }
}

TEST(ParseDecimalInt32, AcceptsDigitsThatFitThirtyTwoBits) {
    const std::vector<std::tuple<std::string, bool, int32_t>> cases = {
        {"0", true, 0},
        {"81", true, 81},
        {"0000000000000300", true, 300},
        {"2147483647", true, 2147483647},
        {"2147483648", false, 0},
        {"99999999999999999999", false, 0},
        {"-5", false, 0},
        {"0x10", false, 0},
        {"", false, 0},
    };
    for (const auto& [text, accepted, expected] : cases) {
        int32_t value = -1;
        EXPECT_EQ(parseDecimalInt32(text, value), accepted) << text;
        if (accepted) {
            EXPECT_EQ(value, expected) << text;
        } else {
            EXPECT_EQ(value, -1) << text;
        }
    }
}

TEST(TrimString, RemovesTheGivenCharactersAtBothEnds) {
    const std::string blanksAndLineEnds = " \r\n";
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"  value  \r\n", blanksAndLineEnds, "value"},
        {" \r\n \n", blanksAndLineEnds, ""},
        {"", blanksAndLineEnds, ""},
        {"  a b  ", "", "  a b  "},
        {"xxaxx", "x", "a"},
        {"a\r\nb", blanksAndLineEnds, "a\r\nb"},
    };
    for (const auto& [input, chars, expected] : cases) {
        std::string text = input;
        std::string& result = trimString(text, chars);
        EXPECT_EQ(&result, &text);
        EXPECT_EQ(text, expected) << "\"" << input << "\"";
    }
}

TEST(LeftAndRightTrim, EachTrimOneEnd) {
    std::string left = "  a  ";
    std::string right = "  a  ";
    EXPECT_EQ(leftTrim(left, " "), "a  ");
    EXPECT_EQ(rightTrim(right, " "), "  a");
}

TEST(EraseAllSubStr, RemovesOccurrencesUntilNoneIsLeft) {
    const std::vector<std::tuple<std::wstring, std::wstring, std::wstring>> cases = {
        {L"a--b--c", L"--", L"abc"},
        {L"aabb", L"ab", L""},  // "ab" forms again where the pieces
                                // meet
        {L"abc", L"", L"abc"},
        {L"abc", L"x", L"abc"},
        {L"", L"x", L""},
    };
    for (const auto& [input, part, expected] : cases) {
        std::wstring text = input;
        eraseAllSubStr(text, part);
        EXPECT_EQ(text, expected);
    }
}

}  // namespace
