/*
 * Records each preset request, and separately those that play: haptics enabled and the number in
 * range.
 */
#include "platform/services/ScriptedHapticsService.h"

namespace engine {

void ScriptedHapticsService::PlayPreset(int preset) {
    requested_.push_back(preset);
    if (enabled_ && preset >= 0 && preset < kPresetCount) played_.push_back(preset);
}

void ScriptedHapticsService::Clear() {
    requested_.clear();
    played_.clear();
}

}  // namespace engine
