#include "platform/spline/SplineFollower.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace engine {

namespace {
// Floating steps that should land exactly on the end (2 s at 1/60 s frames)
// may fall a hair short; that close counts as arrived.
constexpr double kArrive = 1e-9;
}  // namespace

void SplineFollower::SetSpline(SplinePath* path) {
    spline_ = path;
    Apply();
}

void SplineFollower::SetPercent(double percent) {
    percent_ = percent < 0.0 ? 0.0 : (percent > 1.0 ? 1.0 : percent);
    atEnd_ = percent_ >= 1.0;
    atBeginning_ = percent_ <= 0.0;
    Apply();
}

void SplineFollower::Restart(double percent) {
    SetPercent(percent);
    // Re-arm the event of the end the follower now travels toward.
    if (direction_ == Direction::Forward) atEnd_ = false;
    else atBeginning_ = false;
}

void SplineFollower::Start() { Apply(); }

void SplineFollower::Update() { Step(Time::deltaTime()); }

void SplineFollower::Step(float dt) {
    SplinePath* path = spline_.get();
    if (!follow_ || !path) return;
    float length = path->Length();
    double speed = static_cast<double>(followSpeed_) * (direction_ == Direction::Forward ? 1.0 : -1.0);
    bool reachedEnd = false, reachedBeginning = false;
    if (length > 0.0f && speed != 0.0 && dt > 0.0f) {
        percent_ += speed * dt / length;
        if (wrapMode_ == WrapMode::Loop) {
            if (percent_ >= 1.0 - kArrive) {
                reachedEnd = true;
                percent_ = std::max(0.0, percent_ - std::floor(percent_ + kArrive));
            } else if (percent_ < 0.0) {
                reachedBeginning = true;
                percent_ -= std::floor(percent_);
            }
        } else {
            if (percent_ >= 1.0 - kArrive) {
                percent_ = 1.0;
                reachedEnd = !atEnd_;
                atEnd_ = true;
            } else if (percent_ <= kArrive) {
                percent_ = 0.0;
                reachedBeginning = !atBeginning_;
                atBeginning_ = true;
            }
            if (percent_ < 1.0) atEnd_ = false;
            if (percent_ > 0.0) atBeginning_ = false;
        }
    }
    // Placed every frame, moving or not, so the object stays on a path that moves.
    Apply();
    if (reachedEnd) onEndReached.Invoke();
    if (reachedBeginning) onBeginningReached.Invoke();
}

void SplineFollower::Apply() {
    SplinePath* path = spline_.get();
    if (!path || !gameObject()) return;
    result_ = path->Evaluate(static_cast<float>(percent_));
    Transform& t = transform();
    t.SetPosition(result_.position);
    if (applyRotation_) {
        Vec3 up = result_.normal;
        if (std::fabs(glm::dot(up, result_.tangent)) > 0.999f)
            up = std::fabs(result_.tangent.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
        t.SetRotation(glm::quatLookAtLH(result_.tangent, up));
    }
}

}  // namespace engine
