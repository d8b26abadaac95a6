#pragma once

#include <cstdint>
#include <random>

namespace gb {

/// The one random source of a run. Seedable; its draws are defined here bit for bit (not by the standard
/// library's distributions, which differ between library vendors), so a seed gives the same game everywhere.
class Random {
public:
    explicit Random(std::uint32_t seed = 1) : engine_(seed) {}
    void seed(std::uint32_t seed) { engine_.seed(seed); }

    /// A whole number from `lo` up to `hi` exclusive; `lo` when the range is empty.
    int range(int lo, int hi);
    /// A real from `lo` to `hi`, both included.
    float range(float lo, float hi);
    /// A real in [0, 1], both included.
    float value01();
    std::uint32_t nextU32() { return static_cast<std::uint32_t>(engine_()); }

private:
    std::mt19937 engine_;
};

/// Rounds to the nearest whole number, halves to the even neighbour (2.5 → 2, 3.5 → 4, −2.5 → −2).
int roundToInt(double value);
float roundHalfEven(double value);

}  // namespace gb
