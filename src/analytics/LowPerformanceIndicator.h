#pragma once
// Notices frames slower than 15 per second during a level and reports it at
// most once per level start (the check runs every 5 seconds, not every frame).
#include <string>

namespace Kelm::Core {
class KelmAnalytics;
}

namespace Kelm::Analytics {

class LowPerformanceIndicator {
public:
    static constexpr int kThreshold = 15;

    void SetLevel(const std::string& level) { _lastLevel = level; }
    // frameSeconds: how long the current frame took.
    void Tick(Core::KelmAnalytics& analytics, float frameSeconds);
    void Tick(Core::KelmAnalytics& analytics);  // with the engine's frame time

    const std::string& LastLevel() const { return _lastLevel; }
    const std::string& LastLowPerformanceLevel() const { return _lastLowPerformanceLevel; }

private:
    std::string _lastLevel;
    std::string _lastLowPerformanceLevel;
};

}  // namespace Kelm::Analytics
