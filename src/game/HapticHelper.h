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

    // The device's haptics (set by the scene builder). Without one nothing is
    // felt: a desktop has no motor.
    static void SetService(engine::HapticsService* service);
    static engine::HapticsService* Service();
};
