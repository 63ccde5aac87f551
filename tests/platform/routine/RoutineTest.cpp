/*
 * Tests coroutine routines by stepping an engine by hand and noting when each body carries on.
 * StartRoutine runs a body at once up to its first wait, and later calls to Step resume it at
 * fixed points of the frame. The tests cover the exact length of waits, their place among update,
 * tweens, late update and rendering, nesting, stopping, exceptions and the death of the owner.
 * Bodies report through pointers to locals of the test, and a FrameGuard inside a body tells when
 * its coroutine frame has been freed. Time, Log and the scheduler are reached through static
 * calls, so a test that adds a log sink takes it out again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/tween/TweenManager.h"

namespace {

using engine::Routine;
using Lines = std::vector<std::string>;

// Has no behaviour of its own: it just gives routines a component to belong to.
struct Owner : engine::Component {};

// Sets a flag when the coroutine frame holding it is freed.
struct FrameGuard {
    // Must outlive the coroutine frame, since the destructor writes through it. Where the frame
    // lives until the engine goes, the flag is therefore declared outside the engine's scope.
    bool* freed;
    ~FrameGuard() { *freed = true; }
};

// Works with parameters because a coroutine copies them into its frame, where they survive the
// suspension. The pointer is written on resuming, so its target has to live that long.
Routine WaitThenMark(double seconds, long long* resumedAt) {
    co_await engine::WaitForSeconds(seconds);
    *resumedAt = engine::Time::frameCount();
}

// Starts a timed wait from inside Update, the way game code does.
struct StartsInUpdate : engine::Component {
    double seconds = 0;
    // Here and in resumedAt, -1 stands for "not yet", since 0 is a possible frame number.
    long long startedAt = -1;
    long long resumedAt = -1;
    void Update() override {
        // Lets the first Update start the wait and turns later ones into no-ops, so a single
        // routine writes resumedAt.
        if (startedAt >= 0) return;
        startedAt = engine::Time::frameCount();
        engine::StartRoutine(*this, WaitThenMark(seconds, &resumedAt));
    }
};

// One wait with the step length used and the number of frames that must pass between start and
// resume.
struct ExactWaitCase {
    double seconds;
    double dt;
    long long frames;
};

class RoutineExactWait : public ::testing::TestWithParam<ExactWaitCase> {};

// Runs the same wait twice, once started inside Update and once between two steps. The first Step
// runs the Update that starts the inner wait, and the outer one starts right after it under the
// same frame number, so both must take the same count of frames.
TEST_P(RoutineExactWait, ResumesOnTheExactFrame) {
    const auto c = GetParam();
    engine::Engine e;
    auto* go = e.scene().CreateObject("Runner");
    auto* runner = go->AddComponent<StartsInUpdate>();
    runner->seconds = c.seconds;
    // Started outside a frame too: counted from the frame that was last stepped.
    long long outsideResumed = -1;
    auto* owner = go->AddComponent<Owner>();
    e.Step(c.dt);
    const long long outsideStart = engine::Time::frameCount();
    engine::StartRoutine(*owner, WaitThenMark(c.seconds, &outsideResumed));
    // Five steps more than needed let a wait that ends late show its real frame number instead of
    // leaving -1 behind.
    for (int i = 0; i < c.frames + 5; ++i) e.Step(c.dt);
    EXPECT_EQ(runner->resumedAt - runner->startedAt, c.frames);
    EXPECT_EQ(outsideResumed - outsideStart, c.frames);
}

// The values are picked where rounding could cost or gain a frame. 0.1f widened to double is about
// 0.1000000015, slightly more than six steps of 1/60, and still 6 frames are expected, not 7. The
// 8 second case adds up 480 inexact steps. A wait of 0 still takes one frame.
INSTANTIATE_TEST_SUITE_P(Waits, RoutineExactWait,
                         ::testing::Values(ExactWaitCase{1.0, 1.0 / 60, 60}, ExactWaitCase{0.5, 0.1, 5},
                                           ExactWaitCase{2.0, 1.0 / 30, 60}, ExactWaitCase{8.0, 1.0 / 60, 480},
                                           ExactWaitCase{1.75f, 1.0 / 60, 105}, ExactWaitCase{0.1f, 1.0 / 60, 6},
                                           ExactWaitCase{0.0, 1.0 / 60, 1}));

TEST(RoutineTest, WaitsStepThroughTheFrameInEngineOrder) {
    engine::Engine e;
    Lines log;
    // Marks the moment of rendering in the log, so that the end-of-frame lines can be shown to
    // come after it.
    e.SetRenderHook([&](engine::Scene&) { log.push_back("render"); });
    auto* owner = e.scene().CreateObject("A")->AddComponent<Owner>();
    // The lambda captures nothing and takes a pointer instead: captures stay in the lambda object
    // and are not copied into the coroutine frame, so a resumed body would depend on that object
    // still being alive.
    auto body = [](Lines* log) -> Routine {
        log->push_back("start");
        co_await engine::NextFrame();
        log->push_back("next frame");
        co_await engine::EndOfFrame();
        log->push_back("end of frame");
        co_await engine::EndOfFrame();  // asked during an end-of-frame pass: the next frame's end
        log->push_back("end of next frame");
        co_await engine::NextFrame();
        log->push_back("frame after");
    };
    engine::StartRoutine(*owner, body(&log));
    EXPECT_EQ(log, (Lines{"start"})) << "runs at once up to its first wait";
    e.Step(0.1);
    e.Step(0.1);
    e.Step(0.1);
    // Step one gives "next frame", "render", "end of frame"; step two gives "render", "end of next
    // frame"; step three gives "frame after", "render". A NextFrame asked for at the end of a
    // frame thus resumes before the next rendering.
    EXPECT_EQ(log, (Lines{"start", "next frame", "render", "end of frame", "render", "end of next frame",
                          "frame after", "render"}));
}

// Lets one step write four lines from four stages, so their order in the log is the order of the
// stages in the frame.
TEST(RoutineTest, RoutinesResumeAfterUpdateAndBeforeTweensAndLateUpdate) {
    struct Probe : engine::Component {
        Lines* log;
        // AddComponent hands its arguments to this constructor, so the log pointer is set before
        // the first Update can use it.
        explicit Probe(Lines* l) : log(l) {}
        void Update() override { log->push_back("update"); }
        void LateUpdate() override { log->push_back("late"); }
    };
    engine::Engine e;
    Lines log;
    auto* probe = e.scene().CreateObject("P")->AddComponent<Probe>(&log);
    float v = 0;
    engine::TweenManager::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 10.0f).OnUpdate([&] {
        log.push_back("tween");
    });
    auto body = [](Lines* log) -> Routine {
        co_await engine::NextFrame();
        log->push_back("routine");
    };
    // The routine is already waiting when the step begins, so its line belongs to this first frame
    // and not to a second one.
    engine::StartRoutine(*probe, body(&log));
    e.Step(0.1);
    EXPECT_EQ(log, (Lines{"update", "routine", "tween", "late"}));
}

TEST(RoutineTest, WaitUntilChecksOncePerFrameAndSkipsWhenAlreadyTrue) {
    engine::Engine e;
    auto* owner = e.scene().CreateObject("A")->AddComponent<Owner>();
    int checks = 0;
    bool open = false;
    int stage = 0;
    auto body = [](int* checks, bool* open, int* stage) -> Routine {
        // A condition that holds when asked does not suspend the body, so stage is already 1 when
        // StartRoutine returns.
        co_await engine::WaitUntil([] { return true; });
        *stage = 1;  // no wait at all
        // Captures copies of the two pointers. The awaited lambda is a temporary that lives in the
        // suspended frame until the wait is over, so this capture is sound where one in the
        // coroutine lambda itself would not be.
        co_await engine::WaitUntil([checks, open] {
            ++*checks;
            return *open;
        });
        *stage = 2;
    };
    engine::StartRoutine(*owner, body(&checks, &open, &stage));
    EXPECT_EQ(stage, 1);
    EXPECT_EQ(checks, 1) << "checked once when asked";
    e.Step(0.1);
    e.Step(0.1);
    // One check when asked and one for each of the two steps.
    EXPECT_EQ(checks, 3);
    EXPECT_EQ(stage, 1);
    open = true;
    e.Step(0.1);
    EXPECT_EQ(stage, 2);
    // The fourth check finds the condition true, and the body goes on within that same step.
    EXPECT_EQ(checks, 4);
}

TEST(RoutineTest, RealtimeWaitFollowsTheClockAndIgnoresTimeScale) {
    // Moves only when Advance is called, so the wall clock and the frame steps can be driven
    // apart.
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Engine e(clock);
    auto* owner = e.scene().CreateObject("A")->AddComponent<Owner>();
    bool real = false, scaled = false;
    auto realBody = [](bool* done) -> Routine {
        co_await engine::WaitForSecondsRealtime(1.0);
        *done = true;
    };
    auto scaledBody = [](bool* done) -> Routine {
        co_await engine::WaitForSeconds(1.0);
        *done = true;
    };
    engine::StartRoutine(*owner, realBody(&real));
    engine::StartRoutine(*owner, scaledBody(&scaled));
    // Set after both waits have begun, so it also has to hold back a wait that is already running.
    engine::Time::SetTimeScale(0.0f);
    for (int i = 0; i < 30; ++i) e.Step(0.1);  // three seconds of frames, but the wall clock stands still
    EXPECT_FALSE(real);
    clock->Advance(0.5);
    e.Step(0.1);
    EXPECT_FALSE(real);
    // The two halves make up exactly the 1.0 second asked for. The elapsed time is noticed during
    // the next Step, not inside Advance.
    clock->Advance(0.5);
    e.Step(0.1);
    EXPECT_TRUE(real);
    EXPECT_FALSE(scaled) << "game time is frozen at time scale 0";
    engine::Time::SetTimeScale(1.0f);
    // Ten steps of 0.1 give the whole second of game time, as the 32 frames stepped at scale 0
    // added nothing to it.
    for (int i = 0; i < 10; ++i) e.Step(0.1);
    EXPECT_TRUE(scaled);
}

// Follows a parent through a child that waits and one that ends at once, writing frame numbers to
// show that returning to the parent costs no extra frame.
TEST(RoutineTest, AwaitingARoutineRunsItNestedAndContinuesInTheFrameItEnds) {
    engine::Engine e;
    auto* owner = e.scene().CreateObject("A")->AddComponent<Owner>();
    Lines log;
    // Static members of a local struct can call each other by name without captures, which Parent
    // needs to await Child and Instant.
    struct Steps {
        static Routine Child(Lines* log) {
            log->push_back("child begins");
            co_await engine::WaitForSeconds(0.2);
            log->push_back("child ends @" + std::to_string(engine::Time::frameCount()));
        }
        static Routine Instant(Lines* log) {
            log->push_back("instant");
            co_return;
        }
        static Routine Parent(Lines* log) {
            log->push_back("parent begins");
            co_await Child(log);
            log->push_back("parent resumes @" + std::to_string(engine::Time::frameCount()));
            // Instant never suspends, so the parent goes straight on in the frame in which Child
            // ended.
            co_await Instant(log);
            log->push_back("parent after instant");
            co_await engine::NextFrame();
            log->push_back("parent ends @" + std::to_string(engine::Time::frameCount()));
        }
    };
    auto handle = engine::StartRoutine(*owner, Steps::Parent(&log));
    EXPECT_EQ(log, (Lines{"parent begins", "child begins"}));
    for (int i = 0; i < 4; ++i) e.Step(0.1);
    // Child starts before the first step and waits 0.2 in steps of 0.1, so it ends in frame 2. The
    // parent's NextFrame then ends in frame 3, and the fourth step adds nothing.
    EXPECT_EQ(log, (Lines{"parent begins", "child begins", "child ends @2", "parent resumes @2", "instant",
                          "parent after instant", "parent ends @3"}));
    EXPECT_FALSE(handle.IsRunning());
}

// The owner dies in different ways; each time the routine's frame must be freed
// and no code after the wait may run.
enum class Death { DestroyObject, DestroyComponent, DeactivateObject, DeactivateParent };

class RoutineOwnerDeath : public ::testing::TestWithParam<Death> {};

// Gets a routine ticking, ends its owner in the way the parameter names, then steps on and expects
// no further tick, a freed frame and a handle that no longer runs.
TEST_P(RoutineOwnerDeath, StopsTheRoutineAndFreesItsFrame) {
    engine::Engine e;
    auto* parent = e.scene().CreateObject("Parent");
    // Placed under a parent so that DeactivateParent reaches the owner through the hierarchy,
    // without a call on its own object.
    auto* go = e.scene().CreateObject("Child", &parent->transform());
    auto* owner = go->AddComponent<Owner>();
    bool freed = false;
    int ticks = 0;
    auto body = [](bool* freed, int* ticks) -> Routine {
        FrameGuard guard{freed};
        for (;;) {
            co_await engine::NextFrame();
            ++*ticks;
        }
    };
    auto handle = engine::StartRoutine(*owner, body(&freed, &ticks));
    e.Step(0.1);
    // The routine has to be alive before the owner dies, or the checks below would prove nothing.
    ASSERT_EQ(ticks, 1);
    ASSERT_TRUE(handle.IsRunning());
    switch (GetParam()) {
        case Death::DestroyObject: engine::Destroy(go); break;
        case Death::DestroyComponent: engine::Destroy(owner); break;
        case Death::DeactivateObject: go->SetActive(false); break;
        case Death::DeactivateParent: parent->SetActive(false); break;
    }
    e.Step(0.1);
    e.Step(0.1);
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(freed);
    EXPECT_FALSE(handle.IsRunning());
    // Only the two deactivating cases can be undone: in the others the object or the component has
    // been destroyed. Both objects are switched on, whichever of them was off.
    if (GetParam() == Death::DeactivateObject || GetParam() == Death::DeactivateParent) {
        parent->SetActive(true);
        go->SetActive(true);
        e.Step(0.1);
        EXPECT_EQ(ticks, 1) << "a stopped routine does not come back with its object";
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, RoutineOwnerDeath,
                         ::testing::Values(Death::DestroyObject, Death::DestroyComponent, Death::DeactivateObject,
                                           Death::DeactivateParent));

// A disabled component differs from an inactive object here: SetEnabled(false) leaves its routines
// alone, while SetActive(false) ends them.
TEST(RoutineTest, DisablingOnlyTheComponentKeepsItsRoutinesRunning) {
    engine::Engine e;
    auto* owner = e.scene().CreateObject("A")->AddComponent<Owner>();
    int ticks = 0;
    auto body = [](int* ticks) -> Routine {
        for (;;) {
            co_await engine::NextFrame();
            ++*ticks;
        }
    };
    engine::StartRoutine(*owner, body(&ticks));
    owner->SetEnabled(false);
    e.Step(0.1);
    e.Step(0.1);
    EXPECT_EQ(ticks, 2);
}

TEST(RoutineTest, AnInactiveOwnerCannotStartARoutine) {
    engine::Engine e;
    auto capture = std::make_shared<engine::CaptureLogSink>();
    engine::Log::AddSink(capture);
    auto* go = e.scene().CreateObject("Sleeper");
    auto* owner = go->AddComponent<Owner>();
    go->SetActive(false);
    bool ran = false;
    auto body = [](bool* ran) -> Routine {
        *ran = true;
        co_return;
    };
    // The call body(&ran) creates the coroutine before StartRoutine can look at the owner, so a
    // Routine must not run any of its body until it is started. The unset flag shows that, and the
    // null handle tells the caller that nothing was started.
    auto handle = engine::StartRoutine(*owner, body(&ran));
    engine::Log::RemoveSink(capture);
    EXPECT_TRUE(handle.IsNull());
    EXPECT_FALSE(ran);
    EXPECT_TRUE(capture->Contains("Routine not started: object 'Sleeper' is inactive or being destroyed"));
}

// Stops routines in four steps: one by its handle, the rest of one owner, handles that no longer
// name anything, and finally a routine that stops itself. The second owner's counter runs
// alongside to show that it is not touched.
TEST(RoutineTest, StopByHandleByOwnerAndFromInside) {
    engine::Engine e;
    auto* a = e.scene().CreateObject("A")->AddComponent<Owner>();
    auto* b = e.scene().CreateObject("B")->AddComponent<Owner>();
    int ticksA1 = 0, ticksA2 = 0, ticksB = 0, afterSelfStop = 0;
    bool freed = false;
    auto loop = [](int* ticks) -> Routine {
        for (;;) {
            co_await engine::NextFrame();
            ++*ticks;
        }
    };
    auto a1 = engine::StartRoutine(*a, loop(&ticksA1));
    engine::StartRoutine(*a, loop(&ticksA2));
    engine::StartRoutine(*b, loop(&ticksB));
    e.Step(0.1);
    engine::StopRoutine(a1);
    e.Step(0.1);
    EXPECT_EQ(ticksA1, 1);
    // The other routine of the same owner keeps ticking, so a handle stops one routine and not its
    // owner's whole set.
    EXPECT_EQ(ticksA2, 2);
    EXPECT_EQ(engine::RoutineScheduler::RunningCount(*a), 1);
    engine::StopAllRoutines(*a);
    e.Step(0.1);
    EXPECT_EQ(ticksA2, 2);
    EXPECT_EQ(ticksB, 3) << "another owner's routines are left alone";
    engine::StopRoutine(a1);                       // stale handle
    engine::StopRoutine(engine::RoutineHandle());  // null handle

    // A routine that stops itself runs on to its next wait and is freed there.
    auto selfStop = [](engine::RoutineHandle* self, int* after, bool* freed) -> Routine {
        FrameGuard guard{freed};
        // This wait is needed before *self is read: the body runs inside StartRoutine up to here,
        // and the caller's handle is assigned only after that call returns.
        co_await engine::NextFrame();
        // The frame is still executing, so it cannot be freed at this point. The increment below
        // therefore still happens, and the one behind the next wait does not.
        engine::StopRoutine(*self);
        ++*after;
        co_await engine::NextFrame();
        ++*after;
    };
    engine::RoutineHandle self;
    self = engine::StartRoutine(*b, selfStop(&self, &afterSelfStop, &freed));
    e.Step(0.1);
    // The second step would run the last increment if the stopped routine had been kept.
    e.Step(0.1);
    EXPECT_EQ(afterSelfStop, 1);
    EXPECT_TRUE(freed);
    EXPECT_FALSE(self.IsRunning());
}

TEST(RoutineTest, AnExceptionIsLoggedAndEndsOnlyThatRoutine) {
    engine::Engine e;
    auto capture = std::make_shared<engine::CaptureLogSink>();
    engine::Log::AddSink(capture);
    auto* owner = e.scene().CreateObject("A")->AddComponent<Owner>();
    bool parentCarriedOn = false, freed = false;
    int otherTicks = 0;
    struct Steps {
        static Routine Child() {
            co_await engine::NextFrame();
            // Thrown from a nested routine after a suspension, so it surfaces inside Step and not
            // in the StartRoutine call. It has to end the awaiting parent too, but not the step.
            throw std::runtime_error("bad save text");
        }
        static Routine Parent(bool* carriedOn, bool* freed) {
            FrameGuard guard{freed};
            co_await Child();
            *carriedOn = true;
        }
        static Routine Other(int* ticks) {
            for (;;) {
                co_await engine::NextFrame();
                ++*ticks;
            }
        }
    };
    auto failing = engine::StartRoutine(*owner, Steps::Parent(&parentCarriedOn, &freed));
    // Shares the owner with the failing routine, so its two ticks show that the owner's other
    // routines survive.
    engine::StartRoutine(*owner, Steps::Other(&otherTicks));
    e.Step(0.1);
    e.Step(0.1);
    // Removed before the checks because the ASSERT below leaves the test at once, which would keep
    // the sink registered.
    engine::Log::RemoveSink(capture);
    // One line for the whole chain: child and parent do not each report the same exception.
    ASSERT_EQ(capture->Lines().size(), 1u);
    EXPECT_EQ(capture->Lines()[0].type, engine::LogType::Exception);
    EXPECT_EQ(capture->Lines()[0].text, "bad save text");
    EXPECT_FALSE(parentCarriedOn);
    EXPECT_TRUE(freed);
    EXPECT_FALSE(failing.IsRunning());
    EXPECT_EQ(otherTicks, 2);
}

TEST(RoutineTest, OwnerlessRoutinesRunUntilTheEngineGoes) {
    bool freed = false;
    int ticks = 0;
    {
        // The inner block ends the engine's life while the flag and the counter still exist, so
        // the guard can write during teardown.
        engine::Engine e;
        auto body = [](bool* freed, int* ticks) -> Routine {
            FrameGuard guard{freed};
            for (;;) {
                co_await engine::WaitForSeconds(1.0);
                ++*ticks;
            }
        };
        auto handle = engine::StartRoutine(body(&freed, &ticks));
        // Three seconds in steps of 0.1. Each wait begins in the frame the previous one ended, so
        // the ticks fall in frames 10, 20 and 30.
        for (int i = 0; i < 30; ++i) e.Step(0.1);
        EXPECT_EQ(ticks, 3);
        EXPECT_TRUE(handle.IsRunning());
    }
    EXPECT_TRUE(freed) << "the engine drops every routine when it goes";
    EXPECT_EQ(engine::RoutineScheduler::RunningCount(), 0);
}

}  // namespace
