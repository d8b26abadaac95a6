/*
 * Shapes the raw 32-bit draws of one seeded engine into whole numbers and reals, and rounds reals
 * to whole numbers. Results depend on the order of calls, since they share the engine's state. An
 * empty whole-number range takes no draw, while a real range takes one even then.
 */
#include "engine/core/Random.h"

#include <cmath>
#include <limits>

namespace gb {

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Widening first keeps −2000000000 to 2000000000 from overflowing int; its span is 4000000000.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
    // Rejection keeps every value equally likely; the limit is the largest multiple of span below 2^32.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t draw;
    do {
        draw = nextU32();
    } while (draw >= limit);
    return static_cast<int>(lo + static_cast<std::int64_t>(draw % span));
}

float Random::value01() {
    // Dividing by 2^32 − 1 reaches both 0 and 1, which the inclusive real range needs.
    return static_cast<float>(static_cast<double>(nextU32()) / 4294967295.0);
}

float Random::range(float lo, float hi) {
    const double t = static_cast<double>(nextU32()) / 4294967295.0;
    return static_cast<float>(lo + (static_cast<double>(hi) - lo) * t);
}

float roundHalfEven(double value) {
    const double floor = std::floor(value);
    const double diff = value - floor;
    double result;
    if (diff < 0.5)
        result = floor;
    else if (diff > 0.5)
        result = floor + 1.0;
    else
        result = std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
    return static_cast<float>(result);
}

int roundToInt(double value) {
    const double r = roundHalfEven(value);
    // Casting an out-of-range double to int is undefined, so 1e12 is cut to the largest int first.
    if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (r <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

}  // namespace gb
