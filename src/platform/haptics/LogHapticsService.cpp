/*
 * PlayPreset drops disabled and unknown requests before the virtual Play, so overrides needn't
 * check for either.
 */
#include "platform/haptics/LogHapticsService.h"

#include "platform/haptics/HapticPatterns.h"

namespace engine {

void LogHapticsService::PlayPreset(int preset) {
    if (!enabled_) return;
    if (const haptics::Preset* p = haptics::Find(preset)) Play(*p);
}

void LogHapticsService::Play(const haptics::Preset& preset) { haptics::LogPulse(preset); }

}  // namespace engine
