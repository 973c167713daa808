// Whether a benchmark's rounds agree, and the ratios taken only from rounds that do.
#include "tests/input/benchmark_rounds.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Worked cases: when rounds grow, the fastest is 253, so the limit is 253 × 1.5 = 379.5; 254
// agrees and 968 does not. When most rounds are slowed, the fastest is 240, giving a limit of 360,
// so 250 is kept and 900 to 1100 are dropped although they are the majority. The value -1 is
// skipped when the lowest is picked (100) and is itself never marked agreeing.
TEST(BenchmarkRounds, RoundsWithin1Point5TimesOfTheFastestAgree) {
    struct Case {
        const char* name;
        std::vector<double> values;
        std::vector<bool> agree;
    };
    const Case cases[] = {
        {.name = "a quiet run",
         .values = {254, 253, 260, 249, 251},
         .agree = {true, true, true, true, true}},
        {.name = "rounds that grow (the drift of a build-up)",
         .values = {254, 253, 968, 1785, 2677},
         .agree = {true, true, false, false, false}},
        {.name = "exactly 1.5 times", .values = {100, 150}, .agree = {true, true}},
        {.name = "one round disturbed",
         .values = {100, 104, 400, 98},
         .agree = {true, true, false, true}},
        {.name = "most rounds slowed alike: the fast ones are kept, not the majority",
         .values = {250, 900, 1000, 1100, 240},
         .agree = {true, false, false, false, true}},
        {.name = "of two equal groups the lower one",
         .values = {100, 110, 300, 310},
         .agree = {true, true, false, false}},
        {.name = "a figure not read", .values = {-1, 100, 105}, .agree = {false, true, true}},
        {.name = "no rounds", .values = {}, .agree = {}},
    };
    for (const Case& c : cases) {
        // Names the failing case in the failure output, since all cases share one EXPECT.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bench::agreeingRounds(c.values), c.agree);
    }
    // allAgree is true only when every flag from agreeingRounds is true; 968 exceeds 253 × 1.5 =
    // 379.5.
    EXPECT_TRUE(bench::allAgree({254, 253, 260}));
    EXPECT_FALSE(bench::allAgree({254, 253, 968}));
}

TEST(BenchmarkRounds, TheSpreadGivesMedianLowHighAndTheirFactor) {
    // {3, 1, 2} sorts to 1, 2, 3: the median is the middle value 2, and the factor is 3 / 1 = 3.
    // An even count averages the middle two, (2 + 3) / 2 = 2.5. With no values the Spread keeps
    // its low of 0, so factor() falls back to 1.
    const bench::Spread odd = bench::spreadOfValues({3, 1, 2});
    EXPECT_DOUBLE_EQ(odd.median, 2);
    EXPECT_DOUBLE_EQ(odd.low, 1);
    EXPECT_DOUBLE_EQ(odd.high, 3);
    EXPECT_DOUBLE_EQ(odd.factor(), 3);
    EXPECT_DOUBLE_EQ(bench::spreadOfValues({1, 2, 3, 4}).median, 2.5);
    EXPECT_DOUBLE_EQ(bench::spreadOfValues({}).factor(), 1);
}

TEST(BenchmarkRounds, RatiosComeOnlyFromRoundsInWhichBothFiguresAgree) {
    // Corvane's third round and the baseline's fourth were disturbed.
    const std::vector<double> corvane = {110, 120, 900, 115, 118};
    const std::vector<double> baseline = {100, 100, 100, 800, 100};
    // The figure's lowest value is 110, so its limit is 165 and round 3 (900) drops out. The
    // baseline's lowest is 100, so its limit is 150 and round 4 (800) drops out. Rounds 1, 2 and 5
    // give 1.1, 1.2 and 1.18, which sort to a median of 1.18.
    const bench::PairedRatios ratios = bench::ratiosOfAgreeingRounds(corvane, baseline);
    EXPECT_EQ(ratios.used, 3u);  // rounds 1, 2 and 5
    EXPECT_DOUBLE_EQ(ratios.ratios.low, 1.1);
    EXPECT_DOUBLE_EQ(ratios.ratios.median, 1.18);
    EXPECT_DOUBLE_EQ(ratios.ratios.high, 1.2);

    // The figure's lowest is 100, so its limit is 150; only round 1 agrees, and a used count of 1
    // is below the 2 a ratio needs.
    const bench::PairedRatios none =
        bench::ratiosOfAgreeingRounds({100, 300, 900}, {100, 100, 100});
    EXPECT_EQ(none.used, 1u);  // too few to report
}

}  // namespace
