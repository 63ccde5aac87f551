#pragma once
// Tweens of a transform. Each one targets the transform (so
// TweenManager::KillTarget(&transform) stops them) and dies silently when the
// transform's object is destroyed. All return a handle to configure further:
//
//   LocalMoveTo(border, {0, -5, 0}, 2.0f).WithEase(Ease::InSine);
//   MoveTo(tool, offScreen, 0.5f).Relative();   // "move by"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

namespace engine {

Tween MoveTo(Transform& transform, const Vec3& worldPosition, float duration);
Tween MoveXTo(Transform& transform, float worldX, float duration);
Tween MoveYTo(Transform& transform, float worldY, float duration);
Tween MoveZTo(Transform& transform, float worldZ, float duration);
Tween LocalMoveTo(Transform& transform, const Vec3& localPosition, float duration);
Tween LocalMoveXTo(Transform& transform, float localX, float duration);
Tween LocalMoveYTo(Transform& transform, float localY, float duration);
Tween LocalMoveZTo(Transform& transform, float localZ, float duration);

enum class RotateMode {
    Shortest,      // to the target orientation along the shorter arc
    FullAngle,     // the Euler angles run from the current ones to the target, so (0, 360, 0) turns a full circle
    AddLocalAxes,  // the given angles are turned on top of the current rotation, about the object's own axes
};

// Euler angles in degrees, as Transform::SetEulerAngles reads them.
Tween RotateTo(Transform& transform, const Vec3& eulerDegrees, float duration, RotateMode mode = RotateMode::Shortest);
Tween LocalRotateTo(Transform& transform, const Vec3& eulerDegrees, float duration,
                    RotateMode mode = RotateMode::Shortest);
Tween LocalRotateTo(Transform& transform, const Quat& localRotation, float duration);

Tween ScaleTo(Transform& transform, const Vec3& localScale, float duration);
Tween ScaleTo(Transform& transform, float uniformScale, float duration);

// Punches swing from the value at the start towards start + punch and back,
// `vibrato` swings in all, each smaller than the last, ending where they began.
// elasticity 0..1: how far the swings go past the start on the other side
// (0: never, 1: as far as on the punch side).
Tween PunchScale(Transform& transform, const Vec3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);
Tween PunchPosition(Transform& transform, const Vec3& punch, float duration, int vibrato = 10,
                    float elasticity = 1.0f);  // local position
Tween PunchRotation(Transform& transform, const Vec3& punchDegrees, float duration, int vibrato = 10,
                    float elasticity = 1.0f);  // local rotation, about the object's own axes
// Jitters the local position by up to `strength` on each axis, `vibrato` jumps in
// all, fading out and ending where it began. The jumps come from the tween's own
// seeded sequence, so the game's random draws are not disturbed.
Tween ShakePosition(Transform& transform, float duration, const Vec3& strength, int vibrato = 10);

}  // namespace engine
