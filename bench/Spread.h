// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The median and range of a benchmark's timed rounds, as the benchmarks report them.

#include <algorithm>
#include <vector>

namespace quorvel::bench {

struct Spread {
    double median = 0;
    double low = 0;
    double high = 0;
};

// Of at least one value.
inline Spread SpreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return {n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2, values.front(),
            values.back()};
}

} // namespace quorvel::bench
