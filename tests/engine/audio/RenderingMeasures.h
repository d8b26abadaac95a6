#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace gb::test {

/// Pearson correlation of the sample-to-sample differences of two renderings: their high end, where the
/// noise lives. Near 1 for the same noise, near 0 for independent noise.
inline double highsCorrelation(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b) {
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 1; i < std::min(a.size(), b.size()); ++i) {
        const double x = a[i] - a[i - 1], y = b[i] - b[i - 1];
        ab += x * y;
        aa += x * x;
        bb += y * y;
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

}  // namespace gb::test
