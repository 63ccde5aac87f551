/*
 * Holds the time values for the current frame and the clock behind them. BeginFrame moves scaled
 * and unscaled time forward by the step it is given, and the getters return those stored sums
 * until the next frame. Real time and Now ask the clock on each call, so they can change within a
 * frame.
 */
#include "platform/core/Time.h"

#include <algorithm>

namespace engine {
namespace {
struct TimeState {
    std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    double startReal = 0.0;
    double dt = 0.0, unscaledDt = 0.0;
    double time = 0.0, unscaledTime = 0.0;
    double scale = 1.0;
    long long frames = 0;
    int targetFps = -1;
    bool started = false;
};
TimeState& S() {
    static TimeState s;
    return s;
}
}  // namespace

float Time::deltaTime() { return static_cast<float>(S().dt); }
float Time::unscaledDeltaTime() { return static_cast<float>(S().unscaledDt); }
float Time::time() { return static_cast<float>(S().time); }
float Time::unscaledTime() { return static_cast<float>(S().unscaledTime); }
double Time::timeAsDouble() { return S().time; }
double Time::unscaledTimeAsDouble() { return S().unscaledTime; }
double Time::realtimeSinceStartupAsDouble() {
    // Without a recorded start there is nothing to subtract, so the answer is 0.
    if (!S().started) return 0.0;
    return S().clock->MonotonicSeconds() - S().startReal;
}
float Time::realtimeSinceStartup() { return static_cast<float>(realtimeSinceStartupAsDouble()); }
float Time::timeScale() { return static_cast<float>(S().scale); }
void Time::SetTimeScale(float scale) { S().scale = std::max(0.0f, scale); }
long long Time::frameCount() { return S().frames; }
int Time::targetFrameRate() { return S().targetFps; }
void Time::SetTargetFrameRate(int fps) { S().targetFps = fps; }
std::chrono::system_clock::time_point Time::Now() { return S().clock->Now(); }

void Time::SetClock(std::shared_ptr<Clock> clock) {
    // Null brings back the system clock. Real time restarts from zero either way, because another
    // clock may count from a different origin.
    S().clock = clock ? std::move(clock) : std::make_shared<SystemClock>();
    S().startReal = S().clock->MonotonicSeconds();
    S().started = true;
}
Clock& Time::GetClock() { return *S().clock; }

void Time::Reset() {
    // This copy keeps the clock alive while the state is replaced; time scale, target rate and
    // frame count return to their defaults.
    auto clock = S().clock;
    S() = TimeState{};
    S().clock = clock;
    S().startReal = clock->MonotonicSeconds();
    S().started = true;
}

void Time::BeginFrame(double unscaledDt) {
    auto& s = S();
    if (!s.started) {
        s.startReal = s.clock->MonotonicSeconds();
        s.started = true;
    }
    // A negative step counts as 0, so time does not run backwards. A step of 0.02 at scale 0.5
    // adds 0.01 to time and 0.02 to unscaledTime.
    s.unscaledDt = std::max(0.0, unscaledDt);
    s.dt = s.unscaledDt * s.scale;
    s.time += s.dt;
    s.unscaledTime += s.unscaledDt;
    ++s.frames;
}

}  // namespace engine
