#pragma once
// What one frame of the engine cost on the main thread: the processor time
// the thread spent since the last Step ended (`cpu`: the Step, and in a window
// the swap and event pumping before it; a frame the system took the processor
// away from does not count the wait), and by part, on the steady
// clock, the game's logic (input, queued work, Start, Update, routines,
// tweens, end-of-frame work and destroys, a scene load), the layout pass
// (LateUpdate: layouts, widget pictures, labels) and the submission of the
// drawing (the renderer's hook; nothing headless).
//
// FrameCostTally keeps the spread of many frames in a fixed number of
// buckets (about 2 % wide), so a run of any length costs the same memory.
#include <array>
#include <cstdint>

namespace engine {

struct FrameCost {
    double cpu = 0.0;     // seconds of the thread's processor time
    double logic = 0.0;   // seconds
    double layout = 0.0;  // seconds
    double draw = 0.0;    // seconds
    double total() const { return logic + layout + draw; }
};

// The calling thread's processor time so far, in seconds (the steady clock
// where the system has no such clock).
double ThreadCpuSeconds();

class FrameCostTally {
public:
    void Add(double seconds);
    long long frames() const { return frames_; }
    double max() const { return max_; }
    // The cost at or under which this share (0..1) of the frames came, to the
    // bucket's precision (never above the largest frame seen); 0 with no frames.
    double Percentile(double share) const;

private:
    static constexpr int kBuckets = 640;
    static int Bucket(double seconds);
    static double BucketTop(int bucket);
    std::array<std::uint32_t, kBuckets> counts_{};
    long long frames_ = 0;
    double max_ = 0.0;
};

}  // namespace engine
