/*
 * Turns one frame's duration into a rate and reports the current level when that rate is too low.
 */
#include "analytics/LowPerformanceIndicator.h"

#include "analytics/KelmAnalytics.h"
#include "platform/core/Time.h"
#include "sdk/Log.h"

namespace Kelm::Analytics {

void LowPerformanceIndicator::Tick(Core::KelmAnalytics& analytics) { Tick(analytics, engine::Time::unscaledDeltaTime()); }

void LowPerformanceIndicator::Tick(Core::KelmAnalytics& analytics, float frameSeconds) {
    if (frameSeconds <= 0.0f) return;  // no frame yet: nothing to judge
    float fps = 1.0f / frameSeconds;
    if (fps >= static_cast<float>(kThreshold)) return;
    Components::Log::Debug("Detected low performance indication", "Tick");
    // A level is not reported twice in a row: slow frames in A, A, B, A give reports for A, B and
    // A.
    if (_lastLevel.empty() || _lastLevel == _lastLowPerformanceLevel) return;
    _lastLowPerformanceLevel = _lastLevel;
    analytics.LogLowPerformanceEvent(_lastLevel, fps, kThreshold);
}

}  // namespace Kelm::Analytics
