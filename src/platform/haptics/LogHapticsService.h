#pragma once
// Haptics of a machine with nothing to vibrate: each pulse becomes a debug line
// of the log ("Haptic: light impact (12 ms)"), so a run with --log-level debug
// shows what a phone would have felt and when. Nothing is written while
// haptics are disabled or for a number that is no preset.
#include "platform/services/HapticsService.h"

namespace engine {

class LogHapticsService : public HapticsService {
public:
    void PlayPreset(int preset) override;
    void SetHapticsEnabled(bool enabled) override { enabled_ = enabled; }
    bool HapticsEnabled() const override { return enabled_; }

private:
    bool enabled_ = true;
};

}  // namespace engine
