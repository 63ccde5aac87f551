/*
 * Checks the life of a tween from creation to its end: easing, loops, delays, callbacks, kills,
 * guards and errors. Each test makes an engine before its tweens, then steps it by fixed amounts
 * and compares the driven value, the callback counts and the handle's state. Most values are plain
 * floats reached through a getter and setter, and the rest are transforms or maths types.
 * Callbacks capture local counters by reference, so those locals must outlive the tween. Tween
 * counts, time scale and log sinks are reached through static calls, not through the engine
 * object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Tween;
using engine::TweenManager;
using Floats = std::vector<float>;

// A float with a getter and setter for the generic tween.
struct Value {
    float v = 0;
    // Both lambdas keep this, so the Value has to stay alive and at the same address for as long
    // as its tween can run.
    Tween To(float end, float duration) {
        return TweenManager::To([this] { return v; }, [this](float x) { v = x; }, end, duration);
    }
};

// Steps before it records, so the first entry is the value after one frame and the starting value
// is not in the list.
Floats Sample(engine::Engine& e, const Value& value, int frames, double dt) {
    Floats seen;
    for (int i = 0; i < frames; ++i) {
        e.Step(dt);
        seen.push_back(value.v);
    }
    return seen;
}

void ExpectFloats(const Floats& got, const Floats& want) {
    // A failed size check returns from this helper before the loop can read past the end of want;
    // the calling test still carries on.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-4f) << "frame " << i + 1;
}

TEST(TweenTest, DefaultEaseIsOutQuadAndTheTweenEndsOnItsLastFrame) {
    engine::Engine e;
    Value value;
    int completes = 0, kills = 0;
    Tween t = value.To(8.0f, 1.0f).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    // OutQuad is 1 - (1 - t)^2: at t = 0.25 it gives 1 - 0.5625 = 0.4375, at 0.5 it gives 0.75 and
    // at 0.75 it gives 0.9375.
    ExpectFloats(Sample(e, value, 4, 0.25), {8 * 0.4375f, 8 * 0.75f, 8 * 0.9375f, 8});
    EXPECT_EQ(completes, 1);
    // A natural end fires OnKill as well as OnComplete, once each, so cleanup placed in OnKill
    // runs in both cases.
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST(TweenTest, YoyoGoesThereAndBackForEachLoop) {
    engine::Engine e;
    Value value;
    int loops = 0, completes = 0;
    Tween t = value.To(10.0f, 1.0f)
                  .WithEase(Ease::Linear)
                  .WithLoops(3, LoopType::Yoyo)
                  .OnLoop([&] { ++loops; })
                  .OnComplete([&] { ++completes; });
    // The fourth frame ends the first loop at 10. The next two frames are already on the way back,
    // so one loop has been counted.
    ExpectFloats(Sample(e, value, 6, 0.25), {2.5f, 5, 7.5f, 10, 7.5f, 5});
    EXPECT_EQ(t.CompletedLoops(), 1);
    EXPECT_EQ(loops, 1);
    ExpectFloats(Sample(e, value, 6, 0.25), {2.5f, 0, 2.5f, 5, 7.5f, 10});
    // OnLoop also fires for the last loop, giving 3, while OnComplete fires just once. An odd
    // number of yoyo loops ends at the far value.
    EXPECT_EQ(loops, 3);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
    // Extra frames after the end must leave the value alone.
    ExpectFloats(Sample(e, value, 2, 0.25), {10, 10});
}

TEST(TweenTest, YoyoRunsTheEaseBackwardsOnTheWayBack) {
    engine::Engine e;
    Value value;
    value.To(1.0f, 1.0f).WithEase(Ease::InQuad).WithLoops(2, LoopType::Yoyo);
    // Forward InQuad(0.5) = 0.25; on the way back the same moment of the curve is passed again.
    ExpectFloats(Sample(e, value, 4, 0.5), {0.25f, 1, 0.25f, 0});
}

TEST(TweenTest, IncrementalLoopsKeepAddingTheChange) {
    engine::Engine e;
    Value value{2};
    // Relative makes the first end 2 + 5 = 7. Each further loop starts from the previous end and
    // adds 5 again: 7, 12, 17.
    Tween t = value.To(5.0f, 1.0f).Relative().WithEase(Ease::Linear).WithLoops(3, LoopType::Incremental);
    ExpectFloats(Sample(e, value, 6, 0.5), {4.5f, 7, 9.5f, 12, 14.5f, 17});
    EXPECT_FALSE(t.IsActive());
}

TEST(TweenTest, EndlessIncrementalRotationKeepsTurning) {
    engine::Engine e;
    auto& tr = e.scene().CreateObject("Shine")->transform();
    engine::LocalRotateTo(tr, {0, 0, 360}, 1.0f, engine::RotateMode::FullAngle)
        .WithEase(Ease::Linear)
        .WithLoops(-1, LoopType::Incremental);
    for (int i = 0; i < 10; ++i) e.Step(0.25);  // 2.5 turns
    engine::Vec3 right = tr.localRotation() * engine::Vec3(1, 0, 0);
    // Two and a half turns leave half a turn, so the right vector points along -x. The sideways
    // component shows that the angle has not drifted.
    EXPECT_NEAR(right.x, -1.0f, 1e-4f);
    EXPECT_NEAR(right.y, 0.0f, 1e-4f);
    // A loop count of -1 has no last loop, so the tween is still alive.
    EXPECT_EQ(TweenManager::ActiveCount(), 1);
}

TEST(TweenTest, RestartLoopsJumpBackToTheStart) {
    engine::Engine e;
    Value value;
    value.To(4.0f, 1.0f).WithEase(Ease::Linear).WithLoops(2);
    // With no loop type given, the frame on the loop boundary shows the start, 0, and not the end,
    // 4. After the last loop there is nothing to restart, so the value stays at 4.
    ExpectFloats(Sample(e, value, 4, 0.5), {2, 0, 2, 4});
}

TEST(TweenTest, DelayReadsTheStartValueWhenTheDelayIsOver) {
    engine::Engine e;
    Value value;
    float seenAtStart = -1;
    value.To(10.0f, 1.0f).WithEase(Ease::Linear).WithDelay(0.5f).OnStart([&] { seenAtStart = value.v; });
    e.Step(0.25);
    value.v = 4;  // moved by someone else during the delay
    // This step uses up the rest of the 0.5 delay with no time left over, so OnStart runs but the
    // value has not moved yet.
    e.Step(0.25);
    EXPECT_EQ(seenAtStart, 4);
    // The path runs from 4 to 10, so each quarter adds 1.5. Had the start been read at creation,
    // the first value would be 2.5.
    ExpectFloats(Sample(e, value, 2, 0.25), {5.5f, 7});
}

TEST(TweenTest, FromAndRelativeModes) {
    engine::Engine e;
    Value from{3}, relative{3}, relativeFrom{3};
    from.To(10.0f, 1.0f).WithEase(Ease::Linear).FromValue();
    relative.To(2.0f, 1.0f).WithEase(Ease::Linear).Relative();
    relativeFrom.To(2.0f, 1.0f).WithEase(Ease::Linear).Relative().FromValue();
    e.Step(0.25);
    EXPECT_NEAR(from.v, 8.25f, 1e-5f);  // from 10 back to 3
    EXPECT_NEAR(relative.v, 3.5f, 1e-5f);
    EXPECT_NEAR(relativeFrom.v, 4.5f, 1e-5f);  // from 3 + 2 back to 3
    for (int i = 0; i < 3; ++i) e.Step(0.25);
    // Compared without tolerance: the last frame has to land on the exact end, not on a rounded
    // sum of steps.
    EXPECT_EQ(from.v, 3);
    EXPECT_EQ(relative.v, 5);
    EXPECT_EQ(relativeFrom.v, 3);
}

TEST(TweenTest, SpeedBasedDurationComesFromTheDistance) {
    engine::Engine e;
    auto& tr = e.scene().CreateObject("Tool")->transform();
    // The 5 is taken as units per second, so a distance of 10 lasts 2 seconds and one second of
    // steps reaches x = 5.
    Tween t = engine::LocalMoveTo(tr, {10, 0, 0}, 5.0f).DurationIsSpeed().WithEase(Ease::Linear);
    for (int i = 0; i < 4; ++i) e.Step(0.25);
    EXPECT_NEAR(tr.localPosition().x, 5.0f, 1e-4f);
    EXPECT_NEAR(t.Duration(), 2.0f, 1e-6f);
    for (int i = 0; i < 4; ++i) e.Step(0.25);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(tr.localPosition().x, 10.0f);
}

TEST(TweenTest, UnscaledTweensAndCallsRunAtTimeScaleZero) {
    engine::Engine e;
    Value scaled, unscaled;
    int unscaledCalls = 0, scaledCalls = 0;
    scaled.To(1.0f, 1.0f).WithEase(Ease::Linear);
    unscaled.To(1.0f, 1.0f).WithEase(Ease::Linear).Unscaled();
    // The last argument puts this call on unscaled time; the one below leaves it out and so waits
    // on scaled time.
    TweenManager::DelayedCall(0.5f, [&] { ++unscaledCalls; }, true);
    TweenManager::DelayedCall(0.5f, [&] { ++scaledCalls; });
    engine::Time::SetTimeScale(0.0f);
    e.Step(0.25);
    EXPECT_EQ(scaled.v, 0);
    EXPECT_NEAR(unscaled.v, 0.25f, 1e-5f);
    for (int i = 0; i < 3; ++i) e.Step(0.25);
    EXPECT_EQ(scaled.v, 0);
    EXPECT_EQ(unscaled.v, 1);
    EXPECT_EQ(unscaledCalls, 1);
    EXPECT_EQ(scaledCalls, 0);
    engine::Time::SetTimeScale(0.5f);
    // Four steps of 0.25 at half speed are 0.5 of scaled time: half the tween, and just enough for
    // the scaled call to fall due.
    for (int i = 0; i < 4; ++i) e.Step(0.25);
    EXPECT_NEAR(scaled.v, 0.5f, 1e-5f);
    EXPECT_EQ(scaledCalls, 1);
    // The time scale is static, so it is put back for whatever runs next in the same process.
    engine::Time::SetTimeScale(1.0f);
}

TEST(TweenTest, DelayedCallFiresOnceOnItsFrameAndCanBeCancelledOrHurried) {
    engine::Engine e;
    std::vector<long long> fired;
    // Records the frame number and not just a count, so a call that comes a frame early or late
    // also fails. Five steps of 0.1 reach 0.5.
    TweenManager::DelayedCall(0.5f, [&] { fired.push_back(engine::Time::frameCount()); });
    int cancelled = 0, hurried = 0;
    Tween cancel = TweenManager::DelayedCall(0.3f, [&] { ++cancelled; });
    Tween hurry = TweenManager::DelayedCall(5.0f, [&] { ++hurried; });
    e.Step(0.1);
    // A plain kill drops the call before its time; left alone, it would have fired on the third
    // step.
    cancel.Kill();
    hurry.Kill(true);
    EXPECT_EQ(hurried, 1) << "completing a delayed call calls it now";
    for (int i = 0; i < 10; ++i) e.Step(0.1);
    EXPECT_EQ(fired, (std::vector<long long>{5}));
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(hurried, 1);
}

enum class KillBy { Handle, Target, All };
struct KillCase {
    KillBy by;
    bool complete;
};

class TweenKill : public ::testing::TestWithParam<KillCase> {};

// Two quarter steps bring x to 5. The same results are then expected whichever way the tween is
// killed; only the complete flag changes them: x goes to 10 and OnComplete fires. OnKill fires
// once in both cases.
TEST_P(TweenKill, CompletingJumpsToTheEndAndFiresOnCompleteElseTheValueStays) {
    const auto c = GetParam();
    engine::Engine e;
    auto& tr = e.scene().CreateObject("Card")->transform();
    int completes = 0, kills = 0;
    Tween t = engine::LocalMoveTo(tr, {10, 0, 0}, 1.0f)
                  .WithEase(Ease::Linear)
                  .OnComplete([&] { ++completes; })
                  .OnKill([&] { ++kills; });
    e.Step(0.25);
    e.Step(0.25);
    switch (c.by) {
        case KillBy::Handle: t.Kill(c.complete); break;
        // The return value is the number of tweens killed, and just one is running here.
        case KillBy::Target: EXPECT_EQ(TweenManager::KillTarget(&tr, c.complete), 1); break;
        case KillBy::All: EXPECT_EQ(TweenManager::KillAll(c.complete), 1); break;
    }
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(tr.localPosition().x, c.complete ? 10.0f : 5.0f);
    EXPECT_EQ(completes, c.complete ? 1 : 0);
    EXPECT_EQ(kills, 1);
    e.Step(0.25);
    EXPECT_EQ(tr.localPosition().x, c.complete ? 10.0f : 5.0f) << "nothing moves after the kill";
    // The tween has already ended, so even a completing kill must not fire its callbacks a second
    // time.
    t.Kill(true);  // stale handle
    EXPECT_EQ(completes, c.complete ? 1 : 0);
    EXPECT_EQ(kills, 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, TweenKill,
                         ::testing::Values(KillCase{KillBy::Handle, false}, KillCase{KillBy::Handle, true},
                                           KillCase{KillBy::Target, false}, KillCase{KillBy::Target, true},
                                           KillCase{KillBy::All, false}, KillCase{KillBy::All, true}));

TEST(TweenTest, CompletingAnEndlessLoopEndsTheLoopItIsIn) {
    engine::Engine e;
    Value value;
    int completes = 0;
    Tween t = value.To(1.0f, 1.0f).WithLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completes; });
    for (int i = 0; i < 6; ++i) e.Step(0.25);  // half-way back in the second loop
    // An endless tween has no final value, so completing it goes to the end of the current loop.
    // The second yoyo loop heads back to the start, hence 0 and not 1.
    t.Kill(true);
    EXPECT_EQ(value.v, 0);
    EXPECT_EQ(completes, 1);
}

TEST(TweenTest, KillTargetLeavesOtherTargetsAlone) {
    engine::Engine e;
    auto& a = e.scene().CreateObject("A")->transform();
    auto& b = e.scene().CreateObject("B")->transform();
    Value fade;
    engine::LocalMoveTo(a, {1, 0, 0}, 1.0f);
    engine::ScaleTo(a, 2.0f, 1.0f);
    // The two transform tweens above already count a as their target; this float tween has to be
    // tied to it by hand. Together they make the 3 kills expected below.
    Tween fadeA = fade.To(1.0f, 1.0f).WithTarget(&a);
    Tween moveB = engine::LocalMoveTo(b, {1, 0, 0}, 1.0f);
    EXPECT_TRUE(TweenManager::IsTweening(&a));
    EXPECT_EQ(TweenManager::KillTarget(&a), 3);
    EXPECT_FALSE(TweenManager::IsTweening(&a));
    EXPECT_FALSE(fadeA.IsActive());
    EXPECT_TRUE(moveB.IsActive());
    // Null matches no tween, although the one on b is still running.
    EXPECT_EQ(TweenManager::KillTarget(nullptr), 0);
}

TEST(TweenTest, TweenOfADestroyedObjectDiesSilently) {
    engine::Engine e;
    auto* go = e.scene().CreateObject("Blank");
    int updates = 0, completes = 0, kills = 0;
    Tween t = engine::LocalMoveTo(go->transform(), {1, 0, 0}, 1.0f)
                  .OnUpdate([&] { ++updates; })
                  .OnComplete([&] { ++completes; })
                  .OnKill([&] { ++kills; });
    // The second tween drives a plain float and has no object to follow, so this token stands for
    // its owner: once the last reference goes, the tween ends.
    auto token = std::make_shared<const int>(0);
    Value value;
    Tween guarded = value.To(1.0f, 1.0f).WithGuard(token).OnKill([&] { ++kills; });
    e.Step(0.25);
    engine::Destroy(go);
    token.reset();
    e.Step(0.25);
    e.Step(0.25);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(guarded.IsActive());
    EXPECT_EQ(updates, 2) << "the frame of the destroy still moves it; after that nothing";
    EXPECT_EQ(completes, 0);
    // Both tweens add to this counter, so 0 shows that losing the owner skips OnKill as well,
    // unlike an explicit kill.
    EXPECT_EQ(kills, 0);
}

TEST(TweenTest, CallbacksMayKillAndCreateTweens) {
    engine::Engine e;
    Value a, b, c, d;
    Tween tc;
    int bKills = 0, aCompletes = 0;
    Tween tb = b.To(1.0f, 10.0f).OnKill([&] { ++bKills; });
    // Ends one tween and creates another while the manager is in the middle of its update, so the
    // set of tweens changes under it.
    a.To(1.0f, 0.5f).WithEase(Ease::Linear).OnComplete([&] {
        ++aCompletes;
        tb.Kill();
        tc = c.To(1.0f, 0.5f).WithEase(Ease::Linear);
    });
    // Kills itself on its second update.
    int dUpdates = 0, dKills = 0;
    // Declared before it is assigned because the lambda refers to td itself; the handle is filled
    // in before the first step can run the callback.
    Tween td;
    td = d.To(1.0f, 1.0f).OnUpdate([&] {
        if (++dUpdates == 2) td.Kill();
    });
    // The handle refers to the running tween, so a callback added after creation still takes
    // effect.
    td.OnKill([&] { ++dKills; });
    e.Step(0.25);
    e.Step(0.25);
    EXPECT_EQ(aCompletes, 1);
    EXPECT_FALSE(tb.IsActive());
    EXPECT_EQ(bKills, 1);
    EXPECT_TRUE(tc.IsActive());
    EXPECT_EQ(c.v, 0) << "a tween made in a callback starts moving next frame";
    EXPECT_FALSE(td.IsActive());
    EXPECT_EQ(dKills, 1);
    e.Step(0.25);
    // One step of 0.25 is half of its 0.5 duration, counted from the frame after it was made.
    EXPECT_NEAR(c.v, 0.5f, 1e-5f);
    EXPECT_EQ(dUpdates, 2);
}

TEST(TweenTest, KillAllWithCompletingFromInsideACallback) {
    engine::Engine e;
    Value a, b;
    int aCompletes = 0, bCompletes = 0;
    // The kill comes from inside a's own update, so a is completed while it is still being
    // processed. Each OnComplete must run once, with no second call when the outer update goes on.
    a.To(1.0f, 1.0f).OnUpdate([&] { TweenManager::KillAll(true); }).OnComplete([&] { ++aCompletes; });
    b.To(3.0f, 1.0f).OnComplete([&] { ++bCompletes; });
    e.Step(0.25);
    EXPECT_EQ(a.v, 1);
    EXPECT_EQ(b.v, 3);
    EXPECT_EQ(aCompletes, 1);
    EXPECT_EQ(bCompletes, 1);
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST(TweenTest, AThrowingCallbackIsLoggedAndEndsOnlyItsTween) {
    engine::Engine e;
    auto capture = std::make_shared<engine::CaptureLogSink>();
    engine::Log::AddSink(capture);
    Value bad, good;
    Tween tb = bad.To(1.0f, 1.0f).OnUpdate([] { throw std::runtime_error("no image"); });
    Tween tg = good.To(1.0f, 1.0f);
    e.Step(0.25);
    // A second frame would log a second line if the failed tween were still running, so the single
    // line checked below also shows that it ended at once.
    e.Step(0.25);
    // Removed before the checks, because a failing ASSERT_EQ leaves the test and would skip the
    // removal.
    engine::Log::RemoveSink(capture);
    EXPECT_FALSE(tb.IsActive());
    EXPECT_TRUE(tg.IsActive());
    ASSERT_EQ(capture->Lines().size(), 1u);
    EXPECT_EQ(capture->Lines()[0].type, engine::LogType::Exception);
    EXPECT_EQ(capture->Lines()[0].text, "no image");
}

TEST(TweenTest, DefaultAndStaleHandlesAreHarmless) {
    engine::Engine e;
    Tween none;
    EXPECT_FALSE(none.IsActive());
    // A handle with no tween still returns something to chain on, so callers need no check between
    // calls.
    none.WithEase(Ease::InBack).WithLoops(3).OnComplete([] {}).Kill(true);
    EXPECT_EQ(none.Duration(), 0.0f);
    Value value;
    Tween t = value.To(1.0f, 0.25f);
    e.Step(0.25);
    EXPECT_FALSE(t.IsActive());
    t.Kill();
    // Setting an option on an ended tween must not bring it back, which the count of 0 below
    // confirms.
    t.WithDelay(3);
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST(TweenTest, TheEngineDropsTweensWithoutCallbacksWhenItGoes) {
    int kills = 0;
    Value value;
    {
        engine::Engine e;
        value.To(1.0f, 1.0f).OnKill([&] { ++kills; });
        e.Step(0.25);
    }
    EXPECT_EQ(kills, 0);
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST(TweenTest, VectorQuaternionAndColourValues) {
    engine::Engine e;
    engine::Vec2 v2(0, 0);
    engine::Color col(1, 1, 1, 0);
    // The w part comes first, so this is the identity rotation.
    engine::Quat q(1, 0, 0, 0);
    TweenManager::To([&] { return v2; }, [&](engine::Vec2 v) { v2 = v; }, engine::Vec2(4, -2), 1.0f)
        .WithEase(Ease::Linear);
    TweenManager::To([&] { return col; }, [&](engine::Color c) { col = c; }, engine::Color(0, 0.5f, 1, 1), 1.0f)
        .WithEase(Ease::Linear);
    TweenManager::To([&] { return q; }, [&](engine::Quat v) { q = v; }, engine::EulerDegrees({0, 90, 0}), 1.0f)
        .WithEase(Ease::Linear);
    e.Step(0.5);
    EXPECT_NEAR(v2.x, 2, 1e-5f);
    EXPECT_NEAR(v2.y, -1, 1e-5f);
    // Halfway from 1 down to 0.5 is 0.75; alpha rises from 0 to 1 and is at 0.5.
    EXPECT_NEAR(col.g, 0.75f, 1e-5f);
    EXPECT_NEAR(col.a, 0.5f, 1e-5f);
    engine::Vec3 fwd = q * engine::Vec3(0, 0, 1);
    EXPECT_NEAR(fwd.x, std::sqrt(0.5f), 1e-4f);  // 45 degrees round y
    EXPECT_NEAR(fwd.z, std::sqrt(0.5f), 1e-4f);
}

}  // namespace
