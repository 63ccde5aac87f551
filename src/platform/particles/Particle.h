#pragma once
// One live particle of a ParticleSystem.
#include "platform/math/MathTypes.h"

namespace engine {

struct Particle {
    Vec3 position{0.0f};      // in the system's simulation space (local: relative to the emitter)
    Vec3 velocity{0.0f};      // units per second, same space
    Color color;
    float size = 1.0f;        // world units
    float startLifetime = 1.0f;      // seconds it was born with
    float remainingLifetime = 1.0f;  // seconds left; the particle dies at 0
};

}  // namespace engine
