#pragma once
// Counts frames between a start and a stop to judge how fast the device runs.
// GameManager starts it on its first frame and reads it when loading ends, so
// the measurement covers the whole loading period.
#include "platform/core/Component.h"

class FpsCalculator : public engine::Component {
public:
    static FpsCalculator* instance;  // set at creation; may be null in scenes without a meter

    int _frameCountAvg = 0;  // frames that began after the start, up to the stop
    bool isCalculate = false;
    float startTime = 0.0f;  // seconds of engine time
    float stopTime = 0.0f;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void StartFPSCalculator();
    void StopFPSCalculator();
    // Frames per second over the window, truncated; 0 for a window of zero length.
    int GetAverageFPS();

private:
    // The frame a start came in: its time had passed already, so it is not counted.
    long long startFrame_ = 0;
    double startExact_ = 0.0, stopExact_ = 0.0;
    void CountTo(long long frame);
};
