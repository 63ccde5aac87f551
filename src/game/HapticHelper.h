#pragma once
// Plays haptic presets, but only while the player's vibration switch is on.
#include "game/HapticType.h"

namespace engine {
class HapticsService;
}

class HapticHelper {
public:
    // Same as Values::VibrationOn().
    static bool IsEnabled();
    // Plays the preset of the same number when enabled; None plays nothing.
    static void Play(HapticType type);

    // Turns the haptics library's global flag on or off as the vibration switch
    // was just turned, and plays its "selection" preset when turned on (the
    // switch's own pulse, felt even before the switch is stored).
    static void SwitchTurned(bool on);

    // The device's haptics (set by the scene builder). Without one nothing is
    // felt.
    static void SetService(engine::HapticsService* service);
    static engine::HapticsService* Service();
};
