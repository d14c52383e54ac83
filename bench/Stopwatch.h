#pragma once

#include <windows.h>

#include <algorithm>
#include <utility>
#include <vector>

inline double NowMs() {
    static const double ticksPerMs = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return frequency.QuadPart / 1000.0;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart / ticksPerMs;
}

// The value below which the given fraction of the values lies, taken
// between the two nearest of them.
inline double Quantile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const double at = fraction * (values.size() - 1);
    const std::size_t below = static_cast<std::size_t>(at);
    if (below + 1 >= values.size()) return values.back();
    return values[below] + (at - below) * (values[below + 1] - values[below]);
}

inline double Median(std::vector<double> values) { return Quantile(std::move(values), 0.5); }
