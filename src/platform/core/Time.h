#pragma once
// Frame time, read by everything that moves. The engine advances it once per
// frame; game time is kept in double so long sessions do not drift.
#include <chrono>
#include <memory>

#include "platform/core/Clock.h"

namespace engine {

class Time {
public:
    static float deltaTime();           // scaled seconds of the current frame
    static float unscaledDeltaTime();   // seconds of the current frame, ignoring timeScale
    static float time();                // scaled seconds since start-up
    static float unscaledTime();        // seconds since start-up, ignoring timeScale
    static double timeAsDouble();
    static double unscaledTimeAsDouble();
    static float realtimeSinceStartup(); // wall-clock seconds since start-up (from the clock)
    static double realtimeSinceStartupAsDouble();
    static float timeScale();
    static void SetTimeScale(float scale);  // negative values are clamped to 0
    static long long frameCount();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static std::chrono::system_clock::time_point Now();  // calendar time of the clock

    // Engine side.
    static void SetClock(std::shared_ptr<Clock> clock);
    static Clock& GetClock();
    static void Reset();
    static void BeginFrame(double unscaledDt);
};

}  // namespace engine
