#include "game/FpsCalculator.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

FpsCalculator* FpsCalculator::instance = nullptr;

void FpsCalculator::Awake() { instance = this; }

void FpsCalculator::OnDestroy() {
    // Another meter's Awake may have taken over the pointer; that one must stay registered.
    if (instance == this) instance = nullptr;
}

// The window runs from the time of the frame the meter started in to the time
// of the frame it stopped in: the frames counted are those that advanced the
// clock in between, whether the meter's own update runs before or after the
// call that starts or stops it in that frame.
void FpsCalculator::CountTo(long long frame) {
    const long long n = frame - startFrame_;
    _frameCountAvg = n <= 0 ? 0 : (n >= 2147483647LL ? 2147483647 : static_cast<int>(n));
}

void FpsCalculator::Update() {
    if (isCalculate) CountTo(engine::Time::frameCount());
}

void FpsCalculator::StartFPSCalculator() {
    engine::Log::Info("StartFPSCalculator");
    isCalculate = true;
    startTime = engine::Time::time();
    startExact_ = engine::Time::timeAsDouble();
    startFrame_ = engine::Time::frameCount();
    _frameCountAvg = 0;
}

void FpsCalculator::StopFPSCalculator() {
    engine::Log::Info("StopFPSCalculator");
    isCalculate = false;
    stopTime = engine::Time::time();
    stopExact_ = engine::Time::timeAsDouble();
    CountTo(engine::Time::frameCount());
}

int FpsCalculator::GetAverageFPS() {
    if (isCalculate) {
        stopTime = engine::Time::time();
        stopExact_ = engine::Time::timeAsDouble();
        CountTo(engine::Time::frameCount());
        engine::Log::Warning("Timer is still running!");
    }
    const double window = stopExact_ - startExact_;
    // An empty window has no frame rate; report 0 so no verdict is made on it.
    int average = 0;
    if (window > 0.0) {
        // Truncated, after forgiving the last bits of the summed frame times:
        // 78 frames of 1/39 s are 39 a second, not 38.99999.
        const double fps = static_cast<double>(_frameCountAvg) / window * (1.0 + 1e-9);
        average = fps >= 2147483647.0 ? 2147483647 : static_cast<int>(fps);
    }
    engine::Log::Info("AverageFPS:" + std::to_string(average));
    return average;
}
