#pragma once
// One point of a path: where it is and which way it runs there.
#include "platform/math/MathTypes.h"

namespace engine {

struct SplineSample {
    Vec3 position{0.0f};                // world
    Vec3 tangent{0.0f, 0.0f, 1.0f};     // unit, the direction of travel
    Vec3 normal{0.0f, 1.0f, 0.0f};      // unit, perpendicular to the tangent, off the path's face
    float percent = 0.0f;               // share of the path's arc length, 0..1
    float distance = 0.0f;              // world units from the start
};

}  // namespace engine
