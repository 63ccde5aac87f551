#pragma once
// Haptics in the browser: each preset is played through the page's vibration
// call (navigator.vibrate) as its pattern of buzzes and pauses. A browser
// without the call (or one that refuses it) feels nothing; every pulse is
// also a debug line of the log.
#include "platform/services/HapticsService.h"

namespace engine {

class WebHapticsService : public HapticsService {
public:
    void PlayPreset(int preset) override;
    void SetHapticsEnabled(bool enabled) override { enabled_ = enabled; }
    bool HapticsEnabled() const override { return enabled_; }

private:
    bool enabled_ = true;
};

}  // namespace engine
