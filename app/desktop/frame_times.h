#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace desktop {

// Frame durations for a run's statistics, in memory that does not grow with the run: every
// duration while they fit in kSampleSize, then an even spread over the whole run (each time the
// sample fills, every other one is dropped and later frames are taken half as often). The count
// and the longest frame stay exact.
class FrameTimes {
public:
    static constexpr std::size_t kSampleSize = 1 << 16;
    // The first frames build shaders and caches: left out once the run is long enough to say
    // something about the steady state.
    static constexpr std::size_t kWarmUp = 10;

    void Add(double seconds);
    // Forgets every frame, to start a span of the run afresh.
    void Clear() { *this = FrameTimes(); }

    // Frames counted, warm-up left out.
    std::uint64_t count() const;
    double max() const;
    // The p-quantile (0..1) of the sample.
    double Percentile(double p) const;

private:
    bool Settled() const { return seen_ > 2 * kWarmUp; }

    std::vector<double> warmUp_;
    std::vector<double> sample_;
    std::uint64_t seen_ = 0;  // after the warm-up
    std::uint64_t stride_ = 1;
    double max_ = 0;
    double warmUpMax_ = 0;
};

}  // namespace desktop
