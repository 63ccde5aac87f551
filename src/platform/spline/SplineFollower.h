#pragma once
// Moves its object along a path at a speed in world units per second: the
// laser's cutting point runs round the shape's outline while the button is held.
//
// Reaching the end (or, running backward, the start) raises its event once;
// in Clamp mode the follower then rests there until it is moved back with
// SetPercent or Restart. SetPercent and Restart place the object at once and
// never raise the events themselves.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/spline/SplinePath.h"

namespace engine {

class SplineFollower : public Component {
public:
    enum class Direction { Forward = 0, Backward = 1 };
    enum class WrapMode {
        Clamp = 0,  // stop at the end
        Loop = 1,   // carry on from the other end (the event fires on every lap)
    };

    // The path may belong to an object that dies first (a level blank); the
    // follower then simply stands still.
    SplinePath* spline() const { return spline_.get(); }
    void SetSpline(SplinePath* path);

    bool follow() const { return follow_; }
    void SetFollow(bool on) { follow_ = on; }
    // World units per second along the path; a negative speed runs against the direction.
    float followSpeed() const { return followSpeed_; }
    void SetFollowSpeed(float speed) { followSpeed_ = speed; }
    Direction direction() const { return direction_; }
    void SetDirection(Direction d) { direction_ = d; }
    WrapMode wrapMode() const { return wrapMode_; }
    void SetWrapMode(WrapMode m) { wrapMode_ = m; }
    // Turn the object to look along the path (its up = the path's normal).
    bool applyRotation() const { return applyRotation_; }
    void SetApplyRotation(bool on) { applyRotation_ = on; }

    // Where the follower is, as a share of the path's length.
    double percent() const { return percent_; }
    void SetPercent(double percent);
    // Back to a percent (the start by default), ready to raise the end event again.
    void Restart(double percent = 0.0);
    // The sample the object was last placed at.
    const SplineSample& result() const { return result_; }

    Event<> onEndReached;
    Event<> onBeginningReached;

    // Advances by dt seconds (Update calls it with the frame time).
    void Step(float dt);

    void Start() override;
    void Update() override;

private:
    void Apply();

    WeakRef<SplinePath> spline_;
    bool follow_ = true;
    float followSpeed_ = 1.0f;
    Direction direction_ = Direction::Forward;
    WrapMode wrapMode_ = WrapMode::Clamp;
    bool applyRotation_ = true;
    double percent_ = 0.0;
    bool atEnd_ = false;        // the end event has fired and the follower has not left the end since
    bool atBeginning_ = true;   // likewise for the start (the follower begins there)
    SplineSample result_;
};

}  // namespace engine
