#pragma once
// Haptics in the browser: each preset is played through the page's vibration
// call (navigator.vibrate) as its pattern of buzzes and pauses. A browser
// without the call (or one that refuses it) feels nothing; every pulse is
// also a debug line of the log.
#include "platform/haptics/LogHapticsService.h"

namespace engine {

class WebHapticsService : public LogHapticsService {
protected:
    void Play(const haptics::Preset& preset) override;
};

}  // namespace engine
