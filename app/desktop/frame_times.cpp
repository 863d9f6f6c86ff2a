/*
 * Collects frame durations and answers for their count, maximum and percentiles, holding the first
 * frames apart until enough later ones have come.
 */
#include "app/desktop/frame_times.h"

#include <algorithm>

namespace desktop {

void FrameTimes::Add(double seconds) {
    if (warmUp_.size() < kWarmUp) {
        warmUp_.push_back(seconds);
        warmUpMax_ = std::max(warmUpMax_, seconds);
        return;
    }
    max_ = std::max(max_, seconds);
    // The maximum is taken before this test, so frames the stride skips still count towards it.
    if (seen_++ % stride_ != 0) return;
    sample_.push_back(seconds);
    if (sample_.size() < kSampleSize) return;
    // Keeps entries 0, 2, 4 and so on. From 65536 entries 32768 remain and the stride goes from 1
    // to 2, so the next frames kept, 65536 and 65538, continue the same spacing.
    for (std::size_t i = 0; i < sample_.size() / 2; ++i) sample_[i] = sample_[2 * i];
    sample_.resize(sample_.size() / 2);
    stride_ *= 2;
}

std::uint64_t FrameTimes::count() const {
    return Settled() ? seen_ : seen_ + warmUp_.size();
}

double FrameTimes::max() const {
    return Settled() ? max_ : std::max(max_, warmUpMax_);
}

double FrameTimes::Percentile(double p) const {
    std::vector<double> v = sample_;
    if (!Settled()) v.insert(v.end(), warmUp_.begin(), warmUp_.end());
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // Adding 0.5 picks the nearest rank: for 5 values and p = 0.9, 3.6 + 0.5 gives index 4.
    const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

}  // namespace desktop
