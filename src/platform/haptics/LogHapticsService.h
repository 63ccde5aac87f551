#pragma once
// Haptics of a machine with nothing to vibrate: each pulse becomes a debug line
// of the log ("Haptic: light impact (12 ms)"), so a run with --log-level debug
// shows what a phone would have felt and when. Nothing is written while
// haptics are disabled or for a number that is no preset. The backends that
// can make a device buzz build on it: they override Play, and what they cannot
// play still goes to the log.
#include "platform/services/HapticsService.h"

namespace engine {

namespace haptics {
struct Preset;
}

class LogHapticsService : public HapticsService {
public:
    void PlayPreset(int preset) override;
    void SetHapticsEnabled(bool enabled) override { enabled_ = enabled; }
    bool HapticsEnabled() const override { return enabled_; }

protected:
    // One pulse of a known preset while haptics are on.
    virtual void Play(const haptics::Preset& preset);

private:
    bool enabled_ = true;
};

}  // namespace engine
