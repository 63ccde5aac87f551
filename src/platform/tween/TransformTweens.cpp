/*
 * Builds the tweens that move, turn, scale, punch and shake a transform. The plain ones give
 * TweenManager::To a getter, a setter and an end value. The others give MakeValueTween a plug:
 * Capture stores the starting value, and Apply computes each new value from that stored start, so
 * Capture has to come first. Each tween built here goes through Bind, because the callbacks and
 * plugs hold a bare pointer to the transform and do not keep it alive.
 */
#include "platform/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenRecord.h"

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Every transform tween targets its transform and lives no longer than its object.
Tween Bind(Tween tween, Transform& t) {
    tween.WithTarget(&t);
    // The guard holds the token weakly, so a tween does not prolong its object's life. A transform
    // without an object gets no guard and must then outlive its tweens.
    if (GameObject* go = t.gameObject()) tween.WithGuard(go->LifeToken());
    return tween;
}

Tween Vec3Tween(Transform& t, std::function<Vec3()> get, std::function<void(Vec3)> set, const Vec3& end,
                float duration) {
    return Bind(TweenManager::To(std::move(get), std::move(set), end, duration), t);
}

Tween FloatTween(Transform& t, std::function<float()> get, std::function<void(float)> set, float end,
                 float duration) {
    return Bind(TweenManager::To(std::move(get), std::move(set), end, duration), t);
}

// Turns by a growing share of the given Euler angles on top of the rotation at the start.
class AddAnglesPlug : public detail::TweenPlug {
public:
    AddAnglesPlug(std::function<Quat()> get, std::function<void(Quat)> set, const Vec3& degrees)
        : get_(std::move(get)), set_(std::move(set)), degrees_(degrees) {}
    // Reads the base rotation once. Apply works from it rather than from the current rotation, so
    // rounding errors do not pile up from one update to the next.
    void Capture(bool /*relative: always*/, bool from) override {
        base_ = get_();
        from_ = from;
    }
    // Multiplying on the right turns about the object's own axes. Incremental loops carry on from
    // the turns already made: with 90 degrees, loop 2 and e = 0.5, k is 2.5 and the turn is 225
    // degrees.
    void Apply(long long loop, float e, bool incremental) override {
        double k = incremental ? static_cast<double>(loop) + e : static_cast<double>(e);
        // Runs the share from 1 down to 0, so the tween starts fully turned and ends at the
        // captured rotation.
        if (from_) k = 1.0 - k;
        set_(glm::normalize(base_ * EulerDegrees(degrees_ * static_cast<float>(k))));
    }
    // In degrees: angles of (0, 90, 0) give 90.
    double Distance() const override { return glm::length(degrees_); }

private:
    std::function<Quat()> get_;
    std::function<void(Quat)> set_;
    Vec3 degrees_;
    Quat base_{1, 0, 0, 0};
    bool from_ = false;
};

// Chooses local or world rotation once, as a getter and setter pair, so that the modes below need
// not care which space they work in.
Tween RotateTween(Transform& t, bool local, const Vec3& euler, float duration, RotateMode mode) {
    Transform* tr = &t;
    std::function<Quat()> getQ = local ? std::function<Quat()>([tr] { return tr->localRotation(); })
                                       : std::function<Quat()>([tr] { return tr->rotation(); });
    std::function<void(Quat)> setQ = local ? std::function<void(Quat)>([tr](Quat q) { tr->SetLocalRotation(q); })
                                           : std::function<void(Quat)>([tr](Quat q) { tr->SetRotation(q); });
    switch (mode) {
        case RotateMode::Shortest:
            // The angles become an orientation here and whole turns are lost: 450 degrees about
            // one axis ends where 90 would.
            return Bind(TweenManager::To(std::move(getQ), std::move(setQ), EulerDegrees(euler), duration), t);
        case RotateMode::FullAngle:
            // The angles themselves are tweened, so a target of 360 is a whole turn, not "no turn".
            return Vec3Tween(
                t, [getQ] { return ToEulerDegrees(getQ()); }, [setQ](Vec3 e) { setQ(EulerDegrees(e)); }, euler,
                duration);
        case RotateMode::AddLocalAxes:
            return Bind(detail::MakeValueTween(std::make_unique<AddAnglesPlug>(getQ, setQ, euler), duration), t);
    }
    // Reached only with a value outside the enum; no tween is made.
    return Tween();
}

// Swing of a punch at eased progress e: starts and ends at 0, first swing towards +1.
double PunchSwing(double e, int vibrato, double elasticity) {
    // vibrato counts half waves, and the factor 1 - e makes them shrink. With a vibrato of 10 the
    // first swing is about 0.95 at e = 0.05 and the second -0.85 at e = 0.15, which an elasticity
    // of 0.5 reduces to -0.425.
    double s = std::sin(kPi * vibrato * e) * (1.0 - e);
    return s < 0 ? s * elasticity : s;
}

// Swings one property of a transform around its captured value. One class serves position, scale
// and rotation, since only the reading and writing differ; the swing itself comes from PunchSwing.
class PunchPlug : public detail::TweenPlug {
public:
    enum class What { Position, Scale, Rotation };
    // vibrato is raised to at least 1, as with 0 the sine would stay at zero and nothing would
    // move. elasticity is held to 0..1 so that a swing back is never larger than its wave.
    PunchPlug(Transform* t, What what, const Vec3& punch, int vibrato, float elasticity)
        : t_(t), what_(what), punch_(punch), vibrato_(std::max(1, vibrato)),
          elasticity_(std::clamp(static_cast<double>(elasticity), 0.0, 1.0)) {}
    void Capture(bool, bool) override {
        switch (what_) {
            case What::Position: start_ = t_->localPosition(); break;
            case What::Scale: start_ = t_->localScale(); break;
            case What::Rotation: startRotation_ = t_->localRotation(); break;
        }
    }
    void Apply(long long, float e, bool) override {
        Vec3 offset = punch_ * static_cast<float>(PunchSwing(e, vibrato_, elasticity_));
        switch (what_) {
            case What::Position: t_->SetLocalPosition(start_ + offset); break;
            case What::Scale: t_->SetLocalScale(start_ + offset); break;
            // A rotation cannot be added to like a vector, so the offset is read as Euler degrees
            // and multiplied on; normalizing keeps the quaternion at unit length.
            case What::Rotation: t_->SetLocalRotation(glm::normalize(startRotation_ * EulerDegrees(offset))); break;
        }
    }

private:
    Transform* t_;
    What what_;
    Vec3 punch_;
    int vibrato_;
    double elasticity_;
    Vec3 start_{0, 0, 0};
    Quat startRotation_{1, 0, 0, 0};
};

// Moves the local position along straight lines between random offsets drawn in the constructor.
// As the offsets are fixed from then on, Apply depends only on e and may be called with any
// progress in any order.
class ShakePlug : public detail::TweenPlug {
public:
    ShakePlug(Transform* t, const Vec3& strength, int vibrato, unsigned seed) : t_(t) {
        // Knots of the jitter: still at both ends, random in between.
        const int jumps = std::max(1, vibrato);
        std::minstd_rand gen(seed);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        knots_.push_back(Vec3(0));
        // A vibrato of 10 gives 9 random knots, 11 with the zeros at the ends, so 10 segments.
        // With 1 or less there are only the two zeros and the position stays put. An axis whose
        // strength is 0 does not move.
        for (int i = 1; i < jumps; ++i) knots_.push_back(Vec3(unit(gen), unit(gen), unit(gen)) * strength);
        knots_.push_back(Vec3(0));
    }
    void Capture(bool, bool) override { start_ = t_->localPosition(); }
    void Apply(long long, float e, bool) override {
        const double segments = static_cast<double>(knots_.size() - 1);
        // Back and Elastic curves can take e outside 0..1, which would give an index outside the
        // knots.
        const double x = std::clamp(static_cast<double>(e), 0.0, 1.0) * segments;
        // At x = segments the plain index would be the last knot, with none after it; the cap
        // takes the last pair with f = 1 instead. With 10 segments and e = 0.25, x is 2.5, so k is
        // 2 and f is 0.5: halfway between knots 2 and 3, then faded to 0.75 of that.
        const auto k = std::min(static_cast<std::size_t>(x), knots_.size() - 2);
        const float f = static_cast<float>(x - static_cast<double>(k));
        const Vec3 offset = glm::mix(knots_[k], knots_[k + 1], f) * (1.0f - static_cast<float>(e));
        t_->SetLocalPosition(start_ + offset);
    }

private:
    Transform* t_;
    std::vector<Vec3> knots_;
    Vec3 start_{0, 0, 0};
};

// The plug gets the transform's address and Bind the transform itself, so both must be the same
// one for the guard to protect the pointer.
Tween Punch(Transform& t, PunchPlug::What what, const Vec3& punch, float duration, int vibrato, float elasticity) {
    return Bind(detail::MakeValueTween(std::make_unique<PunchPlug>(&t, what, punch, vibrato, elasticity), duration),
                t);
}

}  // namespace

Tween MoveTo(Transform& t, const Vec3& p, float duration) {
    Transform* tr = &t;
    return Vec3Tween(t, [tr] { return tr->position(); }, [tr](Vec3 v) { tr->SetPosition(v); }, p, duration);
}

Tween LocalMoveTo(Transform& t, const Vec3& p, float duration) {
    Transform* tr = &t;
    return Vec3Tween(t, [tr] { return tr->localPosition(); }, [tr](Vec3 v) { tr->SetLocalPosition(v); }, p,
                     duration);
}

namespace {
// Tweens a single coordinate, axis being 0 for x, 1 for y and 2 for z. local is captured by value,
// so reads and writes stay in the same space throughout.
Tween AxisMove(Transform& t, bool local, int axis, float value, float duration) {
    Transform* tr = &t;
    return FloatTween(
        t, [tr, local, axis] { return (local ? tr->localPosition() : tr->position())[axis]; },
        [tr, local, axis](float v) {
            // The position is read afresh at each write and only one coordinate replaced, so an x
            // tween and a y tween can run on the same transform without undoing each other.
            Vec3 p = local ? tr->localPosition() : tr->position();
            p[axis] = v;
            if (local)
                tr->SetLocalPosition(p);
            else
                tr->SetPosition(p);
        },
        value, duration);
}
}  // namespace

Tween MoveXTo(Transform& t, float v, float d) { return AxisMove(t, false, 0, v, d); }
Tween MoveYTo(Transform& t, float v, float d) { return AxisMove(t, false, 1, v, d); }
Tween MoveZTo(Transform& t, float v, float d) { return AxisMove(t, false, 2, v, d); }
Tween LocalMoveXTo(Transform& t, float v, float d) { return AxisMove(t, true, 0, v, d); }
Tween LocalMoveYTo(Transform& t, float v, float d) { return AxisMove(t, true, 1, v, d); }
Tween LocalMoveZTo(Transform& t, float v, float d) { return AxisMove(t, true, 2, v, d); }

Tween RotateTo(Transform& t, const Vec3& euler, float duration, RotateMode mode) {
    return RotateTween(t, false, euler, duration, mode);
}

Tween LocalRotateTo(Transform& t, const Vec3& euler, float duration, RotateMode mode) {
    return RotateTween(t, true, euler, duration, mode);
}

// Takes the orientation as it is, with no Euler angles in between, so there is no mode to choose.
Tween LocalRotateTo(Transform& t, const Quat& q, float duration) {
    Transform* tr = &t;
    return Bind(TweenManager::To([tr] { return tr->localRotation(); }, [tr](Quat v) { tr->SetLocalRotation(v); }, q,
                                 duration),
                t);
}

Tween ScaleTo(Transform& t, const Vec3& s, float duration) {
    Transform* tr = &t;
    return Vec3Tween(t, [tr] { return tr->localScale(); }, [tr](Vec3 v) { tr->SetLocalScale(v); }, s, duration);
}

Tween ScaleTo(Transform& t, float s, float duration) { return ScaleTo(t, Vec3(s, s, s), duration); }

// The punch is added to the scale, not multiplied with it: from a scale of 1, a punch of 0.2 with
// ten swings peaks at about 1.19.
Tween PunchScale(Transform& t, const Vec3& punch, float duration, int vibrato, float elasticity) {
    return Punch(t, PunchPlug::What::Scale, punch, duration, vibrato, elasticity);
}

Tween PunchPosition(Transform& t, const Vec3& punch, float duration, int vibrato, float elasticity) {
    return Punch(t, PunchPlug::What::Position, punch, duration, vibrato, elasticity);
}

Tween PunchRotation(Transform& t, const Vec3& punch, float duration, int vibrato, float elasticity) {
    return Punch(t, PunchPlug::What::Rotation, punch, duration, vibrato, elasticity);
}

Tween ShakePosition(Transform& t, float duration, const Vec3& strength, int vibrato) {
    static unsigned shakes = 0;  // a different but repeatable jitter for each shake
    // The count goes up with each call, so two shakes with equal arguments still differ. The sum
    // may wrap around, which is well defined for unsigned numbers.
    return Bind(detail::MakeValueTween(std::make_unique<ShakePlug>(&t, strength, vibrato, 0x9e3779b9u + ++shakes),
                                       duration),
                t);
}

}  // namespace engine
