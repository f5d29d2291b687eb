// The runtime's seedable pseudo-random generator, shared by the painters
// that leave something to chance (missing band colours, fractal settings and
// pixel orders). Reseeding it with the same number starts the same sequence
// again; the painters seed it with the seconds since midnight.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

void seedChartRandom(uint32_t seed);
// The next number of the generator, in [0, 1).
double nextChartRandom();
// Seconds since local midnight, from the clock.
uint32_t chartSecondsSinceMidnight();

// A painter's way to the generator, with a place for a test's own source:
// while one is set, its numbers come instead of the generator's.
class ChartRandomHook {
public:
    void replace(std::function<double()> source) { source_ = std::move(source); }
    bool replaced() const { return static_cast<bool>(source_); }
    double next() const { return source_ ? source_() : nextChartRandom(); }

private:
    std::function<double()> source_;
};
