#pragma once
// What a ray cast found: the nearest surface point along the ray.
#include "platform/math/MathTypes.h"

namespace engine {

class Collider;

struct RaycastHit {
    Vec3 point{0.0f};             // world position of the hit
    Vec3 normal{0.0f, 1.0f, 0.0f};  // unit world normal, turned to face the ray's origin
    Vec2 textureCoord{0.0f};      // mesh UV interpolated at the hit; quads map 0..1; boxes give (0, 0)
    float distance = 0.0f;        // world units from the ray's origin
    int triangleIndex = -1;       // triangle of a mesh collider, else -1
    Vec3 barycentricCoordinate{0.0f};  // weights of the triangle's three corners (mesh only)
    Collider* collider = nullptr;  // never null in a returned hit
};

}  // namespace engine
