#pragma once
// Scalar helpers every mover needs: clamps, lerps, angle differences. Plain
// functions on floats so game code reads the same as the behaviour it states
// ("moves toward 0 by clamp(dt x 5, 0, 1)").
#include <limits>

namespace engine {

class Mathf {
public:
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static float Clamp(float value, float min, float max);
    static int Clamp(int value, int min, int max);
    static float Clamp01(float value);
    // t is clamped to [0, 1].
    static float Lerp(float a, float b, float t);
    static float LerpUnclamped(float a, float b, float t);
    // Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
    static float InverseLerp(float a, float b, float value);
    // Steps current toward target by at most maxDelta, never past it.
    static float MoveTowards(float current, float target, float maxDelta);
    // Hermite ease between from and to; t is clamped to [0, 1].
    static float SmoothStep(float from, float to, float t);
    // Equal within a few float steps of the larger magnitude.
    static bool Approximately(float a, float b);
    // t wrapped into [0, length); length must be positive.
    static float Repeat(float t, float length);
    // t bounced back and forth within [0, length].
    static float PingPong(float t, float length);
    // Shortest signed difference target - current in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target);
    static float Sign(float value);  // 1 for value >= 0, else -1
};

}  // namespace engine
