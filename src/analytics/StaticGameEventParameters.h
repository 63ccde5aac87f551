#pragma once
// The frame rate that analytics records report: one frame's rate, sampled
// every 8 seconds by the SDK (not an average, whatever the name says).
namespace Kelm::Analytics {

struct StaticGameEventParameters {
    static inline float AvgFps = 0.0f;
};

}  // namespace Kelm::Analytics
