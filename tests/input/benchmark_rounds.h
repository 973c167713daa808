// Whether a benchmark's rounds measured the same thing, and the ratios taken only from rounds
// that did. Plain logic for the Wine benchmark's report (hook_cost_benchmark.cpp), tested on the
// host. Any thread.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace bench {

// Rounds of one setup agree when the highest value is at most this many times the lowest: every
// round starts a fresh program and plays the same events, so on a quiet machine they differ by
// far less. A wider spread means something else ran or something built up between rounds.
constexpr double ROUNDS_AGREE_WITHIN = 1.5;

struct Spread {
    double median = 0.0;
    double low = 0.0;
    double high = 0.0;
    // high over low; 1 for fewer than two values or a lowest value of 0 or less
    double factor() const { return low > 0.0 && high > low ? high / low : 1.0; }
};

inline Spread spreadOfValues(std::vector<double> values) {
    if (values.empty()) {
        return Spread{};
    }
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
    return Spread{median, values.front(), values.back()};
}

// The rounds (by index) that agree with the fastest round: those at most ROUNDS_AGREE_WITHIN
// times its value. What disturbs a round (another job, something built up between rounds) makes
// it slower, never faster, so the fastest round is the one to trust even when most rounds were
// slowed alike. A value of 0 or less never agrees.
inline std::vector<bool> agreeingRounds(const std::vector<double>& values) {
    double lowest = 0.0;
    for (double value : values) {
        if (value > 0.0 && (lowest <= 0.0 || value < lowest)) {
            lowest = value;
        }
    }
    std::vector<bool> agree(values.size(), false);
    for (size_t i = 0; i < values.size(); ++i) {
        agree[i] = values[i] > 0.0 && values[i] <= lowest * ROUNDS_AGREE_WITHIN;
    }
    return agree;
}

inline bool allAgree(const std::vector<double>& values) {
    const std::vector<bool> agree = agreeingRounds(values);
    return std::all_of(agree.begin(), agree.end(), [](bool a) { return a; });
}

// Ratios of a figure over its baseline, round by round, from the rounds in which both agree with
// their other rounds; `used` counts those rounds. A ratio from fewer than two rounds is not
// reported (`used` below 2).
struct PairedRatios {
    Spread ratios;
    size_t used = 0;
};

inline PairedRatios ratiosOfAgreeingRounds(const std::vector<double>& figure,
                                           const std::vector<double>& baseline) {
    const std::vector<bool> figureAgrees = agreeingRounds(figure);
    const std::vector<bool> baselineAgrees = agreeingRounds(baseline);
    std::vector<double> ratios;
    for (size_t i = 0; i < figure.size() && i < baseline.size(); ++i) {
        if (figureAgrees[i] && baselineAgrees[i]) {
            ratios.push_back(figure[i] / baseline[i]);
        }
    }
    return PairedRatios{spreadOfValues(ratios), ratios.size()};
}

}  // namespace bench
