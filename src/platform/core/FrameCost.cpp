#include "platform/core/FrameCost.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace engine {
namespace {
// Bucket 0 holds everything up to 1 µs; each next one is 2 % wider than the last,
// so 640 of them reach past a quarter of a second. Dearer frames share the last
// one, which answers with the dearest frame seen.
constexpr double kFirst = 1e-6;
constexpr double kGrowth = 1.02;
const double kLogGrowth = std::log(kGrowth);
}  // namespace

double ThreadCpuSeconds() {
#if defined(CLOCK_THREAD_CPUTIME_ID)
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) == 0) return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
#endif
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int FrameCostTally::Bucket(double seconds) {
    if (!(seconds > kFirst)) return 0;
    const int b = 1 + static_cast<int>(std::log(seconds / kFirst) / kLogGrowth);
    return std::min(b, kBuckets - 1);
}

double FrameCostTally::BucketTop(int bucket) { return kFirst * std::pow(kGrowth, bucket); }

void FrameCostTally::Add(double seconds) {
    if (!(seconds >= 0.0)) seconds = 0.0;
    ++counts_[Bucket(seconds)];
    ++frames_;
    max_ = std::max(max_, seconds);
}

double FrameCostTally::Percentile(double share) const {
    if (frames_ == 0) return 0.0;
    share = std::clamp(share, 0.0, 1.0);
    // The frame at this rank (1-based) in the order of cost.
    const long long rank = std::max<long long>(1, static_cast<long long>(std::ceil(share * static_cast<double>(frames_) - 1e-9)));
    long long seen = 0;
    for (int b = 0; b < kBuckets; ++b) {
        seen += counts_[b];
        if (seen >= rank) return b == kBuckets - 1 ? max_ : std::min(BucketTop(b), max_);
    }
    return max_;
}

}  // namespace engine
