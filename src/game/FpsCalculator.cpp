/*
 * Measures average frame rate by counting Update calls between start and stop and dividing by the
 * engine time elapsed.
 */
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

void FpsCalculator::Update() {
    if (isCalculate) ++_frameCountAvg;
}

void FpsCalculator::StartFPSCalculator() {
    engine::Log::Info("StartFPSCalculator");
    isCalculate = true;
    startTime = engine::Time::time();
}

void FpsCalculator::StopFPSCalculator() {
    engine::Log::Info("StopFPSCalculator");
    isCalculate = false;
    stopTime = engine::Time::time();
}

int FpsCalculator::GetAverageFPS() {
    if (isCalculate) {
        // Reading early closes the window at the present moment, but counting goes on.
        stopTime = engine::Time::time();
        engine::Log::Warning("Timer is still running!");
    }
    float window = stopTime - startTime;
    // An empty window has no frame rate; report 0 so no verdict is made on it.
    int average = 0;
    if (window > 0.0f) {
        float fps = static_cast<float>(_frameCountAvg) / window;
        // Truncates, so 100 frames in 3 seconds give 33; the cap avoids an undefined conversion.
        average = fps >= 2147483647.0f ? 2147483647 : static_cast<int>(fps);
    }
    engine::Log::Info("AverageFPS:" + std::to_string(average));
    return average;
}
