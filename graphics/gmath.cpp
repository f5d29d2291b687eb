#include "graphics/gmath.h"

#include <cmath>

#include "foundation/placement.h"

namespace {
constexpr double kPi = 3.141592653589793;
}  // namespace

uint16_t gnVoVersion = 0;

void GENTRYHOOK() {}

void INITFUNCTION() { GETVOVERSION(); }

namespace {
// The library's start-up runs with the program's other initialisers, before
// any window exists.
const bool kLibraryStarted = (INITFUNCTION(), true);
}  // namespace

double GETGRAPHICSVERSION() { return 12.05; }

int32_t voVersionOfText(const std::string& versionText) {
    static const struct { const char* text; int32_t number; } kVersions[] = {
        {"2.0", 20}, {"2.5", 25}, {"2.6", 26}, {"2.7", 27}, {"2.8", 28}};
    for (const auto& v : kVersions)
        if (versionText.find(v.text) != std::string::npos)
            return v.number;
    return 27;
}

int32_t GETVOVERSION() {
    int32_t n = voVersionOfText("");
    gnVoVersion = static_cast<uint16_t>(n);
    return n;
}

// The same desktop size as the window placement helpers measure, so that a
// test's screen stands for both.
int32_t GETMONITORWIDTH() { return foundation::GETMONITORWIDTH(); }

int32_t GETMONITORHEIGHT() { return foundation::GETMONITORHEIGHT(); }

double GINTEG(double value) { return (value >= 0 ? std::floor(value) : std::ceil(value)) + 0.0; }

double GATAN2(double y, double x) {
    if (x > 0)
        return std::atan(y / x);
    if (x < 0)
        return y > 0 ? std::atan(y / x) + kPi : std::atan(y / x) - kPi;
    if (y > 0)
        return kPi / 2;
    if (y < 0)
        return -kPi / 2;
    return 0.0;
}

double GASIN(double x) {
    if (x == 1.0)
        return kPi / 2;
    if (x == -1.0)
        return -kPi / 2;
    return std::atan(x / std::sqrt(1.0 - x * x));
}
