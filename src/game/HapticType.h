#pragma once
// Our own copy of the haptics presets; the numbers match the haptics backend's.
#include <cstdint>

enum class HapticType : std::int32_t {
    None = -1,
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
};
