#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

// Counters the save keeps (the wallet, play time, sessions) stop at the ends of their type instead
// of wrapping: a wallet at its top stays there, it never turns negative.
inline int SaturatedSum(int held, int64_t added) {
    constexpr int64_t kLow = std::numeric_limits<int>::min(), kHigh = std::numeric_limits<int>::max();
    const int64_t low = kLow - held, high = kHigh - held;
    return static_cast<int>(int64_t{held} + std::clamp(added, low, high));
}

inline int64_t SaturatedSum64(int64_t held, int64_t added) {
    int64_t sum = 0;
    if (!__builtin_add_overflow(held, added, &sum)) return sum;
    return added > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}
