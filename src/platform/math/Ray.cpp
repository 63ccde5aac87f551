/*
 * The constructor and later direction changes share one normalising step, which avoids dividing by
 * a zero length.
 */
#include "platform/math/Ray.h"

namespace engine {

Ray::Ray(const Vec3& origin, const Vec3& direction) : origin_(origin) { SetDirection(direction); }

void Ray::SetDirection(const Vec3& direction) {
    float len = glm::length(direction);
    direction_ = len > 0.0f ? direction / len : Vec3(0.0f);
}

}  // namespace engine
