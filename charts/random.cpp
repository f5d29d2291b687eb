/*
 * Keeps one process-wide Mersenne Twister, seeded 0 until reseeded, that gives uniform doubles in
 * [0, 1), and reads the local seconds since midnight from the clock.
 */
#include "charts/random.h"

#include <ctime>
#include <random>

namespace {

std::mt19937& engine() {
    static std::mt19937 e(0);
    return e;
}

}  // namespace

void seedChartRandom(uint32_t seed) { engine().seed(seed); }

double nextChartRandom() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine()); }

uint32_t chartSecondsSinceMidnight() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<uint32_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}
