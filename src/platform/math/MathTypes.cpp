/*
 * Converts Euler angles in degrees to a quaternion and back, wrapping the returned angles to lie
 * from 0 up to 360.
 */
#include "platform/math/MathTypes.h"

#include <cmath>

namespace engine {

Quat EulerDegrees(const Vec3& d) {
    Vec3 r = glm::radians(d);
    Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return qy * qx * qz;
}

static float Wrap360(float deg) {
    float w = std::fmod(deg, 360.0f);
    if (w < 0) w += 360.0f;
    // Rounding noise just under a full turn, such as 359.9996, becomes 0.
    if (w >= 359.9995f) w = 0.0f;
    return w;
}

Vec3 ToEulerDegrees(const Quat& qIn) {
    // Inverse of EulerDegrees (Y * X * Z). Rotation matrix element naming is row/column.
    Quat q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);
    // m[col][row] in GLM.
    float m12 = m[2][1];  // row 1, col 2
    float sx = -m12;
    // Rounding can push this slightly past 1, where asin returns NaN.
    sx = sx > 1 ? 1 : (sx < -1 ? -1 : sx);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near x = 90 or -90, y and z turn about the same axis, so z is fixed at 0: (90, 50, 20)
        // comes back as (90, 30, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

}  // namespace engine
