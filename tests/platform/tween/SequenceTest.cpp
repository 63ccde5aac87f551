/*
 * Plays tween sequences on a real engine in fixed time steps and checks positions, callbacks and
 * handles at known moments. A sequence is built first, with tweens, intervals and callbacks placed
 * on its timeline, and then moves as the engine steps. Once it has started it takes no more items.
 * Ending or killing it ends its children too, and its handle then reports that it is not active.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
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
using engine::Sequence;
using engine::Tween;
using engine::TweenManager;
using engine::Vec3;
using Lines = std::vector<std::string>;

// The engine is declared before the two transforms because they refer to objects in its scene, and
// members are built in the order they are declared.
class SequenceTest : public ::testing::Test {
protected:
    engine::Engine e;
    engine::Transform& a = e.scene().CreateObject("A")->transform();
    engine::Transform& b = e.scene().CreateObject("B")->transform();

    // Linear easing replaces the default out-quad, so the expected positions are plain fractions
    // of the distance.
    Tween MoveX(engine::Transform& t, float x, float seconds) {
        return engine::LocalMoveXTo(t, x, seconds).WithEase(Ease::Linear);
    }
    Tween MoveY(engine::Transform& t, float y, float seconds) {
        return engine::LocalMoveYTo(t, y, seconds).WithEase(Ease::Linear);
    }
    // With the default step, four steps make one second.
    void Steps(int n, double dt = 0.25) {
        for (int i = 0; i < n; ++i) e.Step(dt);
    }
};

TEST_F(SequenceTest, JoinRunsAlongsideTheItemAppendedLast) {
    int completes = 0;
    Sequence s = TweenManager::NewSequence();
    // Timeline: a moves from 0 to 1 s, b joins it from 0 to 0.5 s, and a moves again from 1 to 2
    // s. The Join does not push the next Append back.
    s.Append(MoveX(a, 1, 1.0f)).Join(MoveY(b, 2, 0.5f)).Append(MoveX(a, 3, 1.0f));
    s.OnComplete([&] { ++completes; });
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
    Steps(1);
    EXPECT_NEAR(a.localPosition().x, 0.25f, 1e-5f);
    EXPECT_NEAR(b.localPosition().y, 1.0f, 1e-5f);
    Steps(1);
    EXPECT_NEAR(a.localPosition().x, 0.5f, 1e-5f);
    EXPECT_NEAR(b.localPosition().y, 2.0f, 1e-5f);
    Steps(2);
    EXPECT_NEAR(a.localPosition().x, 1.0f, 1e-5f);
    Steps(2);
    // At 1.5 s the second move is half done, from 1 to 3, so x is 2. Had it taken its start value
    // when the sequence was built, it would go from 0 and show 1.5.
    EXPECT_NEAR(a.localPosition().x, 2.0f, 1e-5f) << "the last move starts where the first one ended";
    EXPECT_EQ(completes, 0);
    Steps(2);
    EXPECT_NEAR(a.localPosition().x, 3.0f, 1e-5f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(SequenceTest, IntervalsInsertsAndCallbacksLandAtTheirTimes) {
    Lines log;
    auto at = [&](const std::string& what) {
        // The frame number is read when the callback fires, not when it is made; the label is
        // copied because the argument is gone by then.
        return [&log, what] { log.push_back(what + "@" + std::to_string(engine::Time::frameCount())); };
    };
    Sequence s = TweenManager::NewSequence();
    s.AppendInterval(0.5f);
    s.AppendCallback(at("callback"));
    s.Append(MoveX(a, 1, 0.5f).OnStart(at("a starts")));
    // Insert takes a time on the timeline and does not move the end: this item runs from 0.25 to
    // 0.5 s, inside what is already there.
    s.Insert(0.25f, MoveX(b, 1, 0.25f).OnStart(at("b starts")).OnComplete(at("b ends")));
    s.AppendCallback(at("last"));
    s.PrependInterval(0.25f);  // everything 0.25 s later
    s.OnStart(at("sequence starts")).OnComplete(at("sequence ends"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
    Steps(6);
    // After the shift b runs from 0.5 to 0.75 s, the callback is at 0.75 s, a runs from 0.75 to
    // 1.25 s and the end is at 1.25 s. At 0.25 s a frame these are frames 2, 3 and 5. Within frame
    // 3 the item that ends reports before the callback, and the one that starts comes last. The
    // sixth step shows that nothing fires again.
    EXPECT_EQ(log, (Lines{"sequence starts@1", "b starts@2", "b ends@3", "callback@3", "a starts@3", "last@5",
                          "sequence ends@5"}));
}

TEST_F(SequenceTest, RestartLoopsReplayTheTimelineAndItsCallbacks) {
    int callbacks = 0, loops = 0, completes = 0;
    Sequence s = TweenManager::NewSequence();
    s.Append(MoveX(a, 1, 1.0f)).AppendCallback([&] { ++callbacks; });
    s.WithLoops(2).OnLoop([&] { ++loops; }).OnComplete([&] { ++completes; });
    std::vector<float> xs;
    for (int i = 0; i < 4; ++i) {
        e.Step(0.5);
        xs.push_back(a.localPosition().x);
    }
    // The second step lands on the end of the first pass and already shows the start of the next,
    // 0.0 and not 1.0. The last pass has no next one, so it rests at 1.0.
    EXPECT_EQ(xs, (std::vector<float>{0.5f, 0.0f, 0.5f, 1.0f}));
    EXPECT_EQ(callbacks, 2);
    // The end of the final pass counts as a loop too, so two passes give two calls.
    EXPECT_EQ(loops, 2);
    EXPECT_EQ(completes, 1);
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
    Sequence s = TweenManager::NewSequence();
    s.Append(MoveX(a, 1, 1.0f)).Append(MoveY(a, 1, 1.0f));
    s.WithLoops(2, LoopType::Yoyo);
    std::vector<Vec3> seen;
    for (int i = 0; i < 8; ++i) {
        e.Step(0.5);
        seen.push_back(a.localPosition());
    }
    // Two seconds forward, then the same two backward: y is undone before x. At the turn, the
    // fourth sample, the end position is shown, unlike a restart loop.
    const std::vector<Vec3> want{{0.5f, 0, 0}, {1, 0, 0}, {1, 0.5f, 0}, {1, 1, 0},
                                 {1, 0.5f, 0}, {1, 0, 0}, {0.5f, 0, 0}, {0, 0, 0}};
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(seen[i].x, want[i].x, 1e-5f) << i;
        EXPECT_NEAR(seen[i].y, want[i].y, 1e-5f) << i;
    }
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, TheWholeTimelineCanBeEased) {
    Sequence linear = TweenManager::NewSequence();
    linear.Append(engine::LocalMoveXTo(a, 1, 1.0f));  // the tween's own default ease (out-quad) still applies
    Sequence eased = TweenManager::NewSequence();
    eased.Append(MoveX(b, 1, 1.0f));
    // Eases the time of the whole timeline, on top of each child's own ease. Half-way, 0.5 becomes
    // 0.25, and the linear child shows just that.
    eased.WithEase(Ease::InQuad);
    Steps(2);
    EXPECT_NEAR(a.localPosition().x, 0.75f, 1e-5f);
    EXPECT_NEAR(b.localPosition().x, 0.25f, 1e-5f);
}

struct SequenceKillCase {
    bool complete;
};

// Joins the engine fixture with a parameter, so the same body runs for a plain kill and for one
// that completes first.
class SequenceKill : public SequenceTest, public ::testing::WithParamInterface<SequenceKillCase> {};

TEST_P(SequenceKill, KillingASequenceKillsWhatItHolds) {
    const bool complete = GetParam().complete;
    int callbacks = 0, completes = 0, childCompletes = 0, childKills = 0;
    Tween first = MoveX(a, 1, 1.0f);
    Tween second = MoveY(a, 1, 1.0f).OnComplete([&] { ++childCompletes; }).OnKill([&] { ++childKills; });
    Sequence s = TweenManager::NewSequence();
    s.Append(first).Append(second).AppendCallback([&] { ++callbacks; });
    s.OnComplete([&] { ++completes; });
    Steps(2);
    // At 0.5 s the first move is half done and the second has not begun. A plain kill freezes that
    // state and runs no completion callbacks; with complete set the whole timeline jumps to its
    // end, the unstarted move and the callback included.
    s.Kill(complete);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(second.IsActive());
    // The kill callback comes once either way, even for a child that never started.
    EXPECT_EQ(childKills, 1);
    EXPECT_NEAR(a.localPosition().x, complete ? 1.0f : 0.5f, 1e-5f);
    EXPECT_NEAR(a.localPosition().y, complete ? 1.0f : 0.0f, 1e-5f);
    EXPECT_EQ(callbacks, complete ? 1 : 0);
    EXPECT_EQ(completes, complete ? 1 : 0);
    EXPECT_EQ(childCompletes, complete ? 1 : 0);
    // Two more seconds would finish the timeline if anything in it were still running.
    Steps(8);
    EXPECT_NEAR(a.localPosition().y, complete ? 1.0f : 0.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Ways, SequenceKill, ::testing::Values(SequenceKillCase{false}, SequenceKillCase{true}));

TEST_F(SequenceTest, KillAllTakesSequencesWithTheirChildren) {
    Sequence s = TweenManager::NewSequence();
    Tween child = MoveX(a, 1, 1.0f);
    s.Append(child);
    Tween loose = MoveY(b, 1, 1.0f);
    EXPECT_EQ(TweenManager::ActiveCount(), 2) << "a child counts with its sequence";
    // Returns 2 for the sequence and the loose tween; the child dies with its sequence but is not
    // counted.
    EXPECT_EQ(TweenManager::KillAll(), 2);
    EXPECT_FALSE(child.IsActive());
    EXPECT_FALSE(loose.IsActive());
}

TEST_F(SequenceTest, AChildKilledByTargetLeavesTheRestOfTheTimeline) {
    int completes = 0;
    Sequence s = TweenManager::NewSequence();
    s.Append(MoveX(a, 1, 1.0f)).Join(MoveX(b, 1, 1.0f)).Append(MoveY(b, 1, 1.0f));
    s.OnComplete([&] { ++completes; });
    Steps(2);
    // Kills a child inside the sequence by what it moves. Its x stays at 0.5, while the joined
    // move and the later one keep their times, so the sequence still completes at 2 s.
    EXPECT_EQ(TweenManager::KillTarget(&a), 1);
    Steps(6);
    EXPECT_NEAR(a.localPosition().x, 0.5f, 1e-5f);
    EXPECT_NEAR(b.localPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(b.localPosition().y, 1.0f, 1e-5f);
    EXPECT_EQ(completes, 1);
}

TEST_F(SequenceTest, DelayedAndNestedSequences) {
    Sequence inner = TweenManager::NewSequence();
    inner.Append(MoveX(a, 1, 0.5f)).Append(MoveY(a, 1, 0.5f));
    Sequence outer = TweenManager::NewSequence();
    outer.AppendInterval(0.5f).Append(inner).Append(MoveX(b, 1, 0.5f));
    outer.WithDelay(0.25f);
    // 0.5 of interval, 1.0 for the inner sequence and 0.5 for the last move; the delay of 0.25 is
    // not part of the duration.
    EXPECT_FLOAT_EQ(outer.Duration(), 2.0f);
    Steps(3);  // 0.5 into the outer delay and interval
    EXPECT_EQ(a.localPosition().x, 0.0f);
    // Counting the delay, the inner sequence starts at 0.75 s. Its x move ends at 1.25 s, its y
    // move at 1.75 s, and b then moves until 2.25 s, the ninth step.
    Steps(2);
    EXPECT_NEAR(a.localPosition().x, 1.0f, 1e-5f);
    Steps(2);
    EXPECT_NEAR(a.localPosition().y, 1.0f, 1e-5f);
    EXPECT_EQ(b.localPosition().x, 0.0f);
    Steps(2);
    EXPECT_NEAR(b.localPosition().x, 1.0f, 1e-5f);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, RefusesTweensAlreadyRunningAndAdditionsAfterItStarts) {
    auto capture = std::make_shared<engine::CaptureLogSink>();
    engine::Log::AddSink(capture);
    Tween running = MoveX(a, 1, 1.0f);
    Sequence s = TweenManager::NewSequence();
    s.Append(MoveY(a, 1, 1.0f));
    // Starts both the free tween and the sequence, which is what makes the two additions below
    // refusable.
    e.Step(0.25);
    Sequence late = TweenManager::NewSequence();
    late.Append(running);  // already moving on its own
    s.Append(MoveY(b, 1, 1.0f));  // s has started
    engine::Log::RemoveSink(capture);
    // A refused item leaves no trace on the timeline: late stays empty and s keeps its one second.
    EXPECT_EQ(late.Duration(), 0.0f);
    EXPECT_EQ(s.Duration(), 1.0f);
    EXPECT_TRUE(capture->Contains("Tween not added to the sequence: it is already running or inside a sequence"));
    EXPECT_TRUE(capture->Contains("Sequence already running: nothing more can be added to it"));
    e.Step(0.25);
    EXPECT_NEAR(a.localPosition().x, 0.5f, 1e-5f) << "the refused tween goes on by itself";
}

TEST_F(SequenceTest, FullTurnTogetherWithAMoveThenBack) {
    // The cut-out shape's finish: a whole turn joined with a lift, then back down.
    const Vec3 home = a.localPosition();
    Sequence s = TweenManager::NewSequence();
    // FullAngle keeps the 360 degrees as a real turn, though its end rotation equals its start.
    // The turn lasts longer than the joined lift, so the way back begins at 1.5 s.
    s.Append(engine::LocalRotateTo(a, {0, 360, 0}, 1.5f, engine::RotateMode::FullAngle).WithEase(Ease::Linear))
        .Join(engine::LocalMoveTo(a, {0, 1, -0.25f}, 1.0f))
        .Append(engine::LocalMoveTo(a, home, 1.0f));
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    Steps(3);  // 0.75 s: half a turn
    Vec3 fwd = a.localRotation() * Vec3(0, 0, 1);
    EXPECT_NEAR(fwd.z, -1.0f, 1e-4f);
    Steps(3);  // 1.5 s: the turn is whole, the lift is done
    fwd = a.localRotation() * Vec3(0, 0, 1);
    // Facing forward again would also fit no turn at all, so this check means something only
    // together with the half-turn check above.
    EXPECT_NEAR(fwd.z, 1.0f, 1e-4f);
    EXPECT_NEAR(a.localPosition().y, 1.0f, 1e-5f);
    Steps(2);  // half-way down, out-quad
    // At 2.0 s half of the last second is gone. Out-quad has then covered 0.75 of the way, so y
    // falls from 1 to 0.25.
    EXPECT_NEAR(a.localPosition().y, 0.25f, 1e-5f);
    Steps(2);
    EXPECT_NEAR(a.localPosition().y, home.y, 1e-5f);
    EXPECT_FALSE(s.IsActive());
}

}  // namespace
