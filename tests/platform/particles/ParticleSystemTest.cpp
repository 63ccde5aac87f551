/*
 * Drives particle systems through an engine stepped at 60 frames a second and checks particle
 * counts, positions, velocities and the reported play state. Emission by rate, ageing and movement
 * advance with the engine's steps, while Emit adds its particles at once, so the tests alternate
 * calls on the system with runs of whole frames. Expected counts come from rate times time or
 * distance, which is why the shared rig starts with both its speed and its rate over time at zero
 * and a lifetime longer than these runs.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/particles/ParticleSystem.h"

using namespace engine;

namespace {
constexpr double kFrame = 1.0 / 60;

// The engine must stay the first member: members are initialised in declaration order, and the
// object and its system are created from it.
struct Rig {
    Engine e;
    GameObject* go = e.scene().CreateObject("Chips");
    ParticleSystem* ps = go->AddComponent<ParticleSystem>();
    Rig() {
        ps->main().startLifetime = 100;  // nothing dies unless a test says so
        // Without speed a particle stays where it was born, so positions show the emitter's path
        // and nothing else.
        ps->main().startSpeed = 0;
        ps->emission().rateOverTime = 0;
        ps->SetRandomSeed(7);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) e.Step(kFrame);
    }
};
}  // namespace

// World space matters here, since particles held relative to the emitter would travel along with
// it and show no trail.
TEST(ParticleSystemTest, EmissionOverDistanceFollowsTheEmittersPath) {
    Rig rig;
    rig.ps->main().simulationSpace = ParticleSystemSimulationSpace::World;
    rig.ps->emission().rateOverDistance = 100;
    rig.ps->Play();
    rig.Frames(30);
    EXPECT_EQ(rig.ps->particleCount(), 0) << "a still emitter emits nothing over distance";

    // One world unit in 100 small strokes: about rate x distance chips, spread along the stroke.
    for (int i = 1; i <= 100; ++i) {
        // Each step covers 0.01 units, which at 100 per unit is one chip a frame. A fraction lost
        // to rounding can hold back the last one, hence 99 or 100.
        rig.go->transform().SetPosition({0.01f * i, 0, 0});
        rig.Frames(1);
    }
    EXPECT_GE(rig.ps->particleCount(), 99);
    EXPECT_LE(rig.ps->particleCount(), 100);
    // The extremes start at the wrong ends of the stroke, so an empty list would fail both checks
    // below instead of passing them.
    float minX = 1, maxX = 0;
    for (const Particle& p : rig.ps->particles()) {
        minX = std::min(minX, p.position.x);
        maxX = std::max(maxX, p.position.x);
    }
    EXPECT_LT(minX, 0.05f);
    EXPECT_GT(maxX, 0.95f);

    // Switched to 0 the trail stops; moving an idle emitter and playing it adds nothing.
    rig.ps->emission().rateOverDistance = 0;
    rig.go->transform().SetPosition({3, 0, 0});
    rig.Frames(1);
    // Counted after the two-unit move at rate 0, so a trail wrongly laid there would show as
    // neither more nor less below; what is compared is the later jump.
    int before = rig.ps->particleCount();
    rig.ps->emission().rateOverDistance = 100;
    rig.ps->Stop();
    rig.Frames(1);
    rig.go->transform().SetPosition({9, 0, 0});  // jump to the next hit and play there
    // The jump from 3 to 9 would be worth 600 chips at this rate. Distance therefore has to be
    // measured from where the emitter stands when it is played, not from where it last stopped.
    rig.ps->Play();
    rig.Frames(1);
    EXPECT_EQ(rig.ps->particleCount(), before);
}

TEST(ParticleSystemTest, StopPlayEmitAndClearCounts) {
    Rig rig;
    rig.ps->emission().rateOverTime = 10;
    EXPECT_TRUE(rig.ps->isStopped());
    rig.ps->Play();
    EXPECT_TRUE(rig.ps->isPlaying());
    EXPECT_TRUE(rig.ps->isEmitting());
    rig.Frames(60);
    // 10 a second for 60 frames; the margin of one covers a particle falling just before or after
    // the last step.
    EXPECT_NEAR(rig.ps->particleCount(), 10, 1);

    rig.ps->Stop();
    EXPECT_FALSE(rig.ps->isPlaying());
    EXPECT_FALSE(rig.ps->isEmitting());
    int kept = rig.ps->particleCount();
    rig.Frames(60);
    EXPECT_EQ(rig.ps->particleCount(), kept) << "stopped: no new particles, the old ones live on";
    // Neither playing nor stopped: a system whose emission has ended counts as stopped once its
    // last particle is gone.
    EXPECT_FALSE(rig.ps->isStopped());

    rig.ps->Emit(5);
    EXPECT_EQ(rig.ps->particleCount(), kept + 5) << "Emit works while stopped";
    rig.ps->main().maxParticles = kept + 7;
    // Five of the seven free places are already taken, so just two of these ten fit.
    rig.ps->Emit(10);
    EXPECT_EQ(rig.ps->particleCount(), kept + 7) << "capped at maxParticles";

    rig.ps->Play();
    rig.Frames(30);
    EXPECT_EQ(rig.ps->particleCount(), kept + 7) << "still capped while playing";
    // The cap is read while running, so raising it lets emission resume without another Play.
    rig.ps->main().maxParticles = 1000;
    rig.Frames(30);
    EXPECT_GT(rig.ps->particleCount(), kept + 7) << "playing again after a stop emits at once";

    rig.ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(rig.ps->particleCount(), 0);
    EXPECT_TRUE(rig.ps->isStopped());

    rig.ps->Play();
    rig.ps->Pause();
    rig.ps->Emit(3);
    // The rate is still 10 a second, so a pause that failed to hold back emission would add about
    // ten to the three.
    rig.Frames(60);
    EXPECT_EQ(rig.ps->particleCount(), 3) << "paused: frozen";
    EXPECT_TRUE(rig.ps->isPaused());
    rig.ps->Clear();
    EXPECT_EQ(rig.ps->particleCount(), 0);
}

TEST(ParticleSystemTest, ParticlesMoveFallAndDie) {
    Rig rig;
    rig.go->transform().SetEulerAngles({0, 90, 0});  // emitter faces +x
    // With a zero angle the particle leaves straight along the emitter's forward axis, which makes
    // its path exact.
    rig.ps->shape().angle = 0;
    rig.ps->main().startSpeed = 2;
    rig.ps->main().startLifetime = 1;
    rig.ps->main().startSize = 0.3f;
    rig.ps->main().startColor = Color(1, 0, 0, 1);
    rig.ps->main().simulationSpace = ParticleSystemSimulationSpace::World;
    rig.ps->Emit(1);
    rig.Frames(30);
    ASSERT_EQ(rig.ps->particleCount(), 1);
    // A reference into the system's own list, so it must not be used after the frames below remove
    // the particle.
    const Particle& p = rig.ps->particles()[0];
    EXPECT_NEAR(p.position.x, 1, 1e-3f) << "half a second at 2 units per second";
    EXPECT_NEAR(p.position.z, 0, 1e-5f);
    EXPECT_EQ(p.color, Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(p.size, 0.3f);
    // Makes 61 frames in all, one past the one-second lifetime, so rounding in the summed age
    // cannot keep the particle alive.
    rig.Frames(31);
    EXPECT_EQ(rig.ps->particleCount(), 0) << "gone after its lifetime";

    rig.ps->main().gravityModifier = 1;
    rig.ps->Emit(1);
    rig.Frames(30);
    // The start velocity lies along x, so y holds gravity's share alone: half a second of it,
    // about -4.905.
    EXPECT_NEAR(rig.ps->particles()[0].velocity.y, -9.81f * 0.5f, 1e-3f);

    // Inside a cone every direction stays within its angle.
    rig.ps->Clear();
    rig.ps->main().gravityModifier = 0;
    rig.ps->shape().angle = 30;
    // Velocities are read before any frame runs, so these are the start directions themselves. The
    // dot product with the axis must be at least cos 30, about 0.866.
    rig.ps->Emit(200);
    for (const Particle& q : rig.ps->particles())
        EXPECT_GE(glm::dot(glm::normalize(q.velocity), Vec3(1, 0, 0)), std::cos(glm::radians(30.0f)) - 1e-5f);
}

TEST(ParticleSystemTest, LocalParticlesRideWithTheEmitterWorldOnesStay) {
    Rig rig;
    auto* other = rig.e.scene().CreateObject("Smoke")->AddComponent<ParticleSystem>();
    other->main().startSpeed = 0;
    other->main().startLifetime = 100;
    other->main().simulationSpace = ParticleSystemSimulationSpace::World;
    rig.ps->main().simulationSpace = ParticleSystemSimulationSpace::Local;
    // Both particles are born at the origin before either emitter moves. The local one keeps its
    // offset of zero and so appears at 5, while the other keeps its world position of 0.
    rig.ps->Emit(1);
    other->Emit(1);
    rig.go->transform().SetPosition({5, 0, 0});
    other->transform().SetPosition({5, 0, 0});
    rig.Frames(1);
    EXPECT_NEAR(rig.ps->WorldPosition(rig.ps->particles()[0]).x, 5, 1e-5f);
    EXPECT_NEAR(other->WorldPosition(other->particles()[0]).x, 0, 1e-5f);
}

TEST(ParticleSystemTest, DurationLoopAndBursts) {
    Rig rig;
    rig.ps->main().duration = 1;
    // Each entry is a time within the cycle and a count. The rig's long lifetime keeps earlier
    // bursts in the total, 15 + 4 = 19.
    rig.ps->emission().bursts = {{0, 5}, {0.5f, 2}};
    rig.ps->Play();
    rig.Frames(140);  // 2.33 s: cycles start at 0, 1 and 2; the half-second burst fired at 0.5 and 1.5
    EXPECT_EQ(rig.ps->particleCount(), 5 * 3 + 2 * 2);

    // A one-shot emits for its duration, then stops by itself when its particles are gone.
    rig.ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    rig.ps->main().loop = false;
    rig.ps->main().startLifetime = 0.5f;
    rig.ps->emission().bursts.clear();
    rig.ps->emission().rateOverTime = 60;
    rig.ps->Play();
    // One frame past the one-second duration: emission has ended, but particles born in the last
    // half second are still alive.
    rig.Frames(61);
    EXPECT_FALSE(rig.ps->isEmitting());
    EXPECT_TRUE(rig.ps->isPlaying()) << "its last particles still fly";
    EXPECT_GT(rig.ps->particleCount(), 0);
    // Now 92 frames, or 1.53 s, which outlasts a particle born at the very end of the duration and
    // dying at 1.5 s.
    rig.Frames(31);
    EXPECT_EQ(rig.ps->particleCount(), 0);
    EXPECT_FALSE(rig.ps->isPlaying());
    EXPECT_TRUE(rig.ps->isStopped());
}

TEST(ParticleSystemTest, ChildrenFollowTheParentUnlessToldNot) {
    Rig rig;
    // Parenting the transforms is what links the two systems; neither is told about the other.
    auto* childObject = rig.e.scene().CreateObject("Sparks", &rig.go->transform());
    auto* child = childObject->AddComponent<ParticleSystem>();
    rig.Frames(1);
    rig.ps->Play();
    EXPECT_TRUE(child->isPlaying());
    rig.ps->Stop(false);
    EXPECT_FALSE(rig.ps->isPlaying());
    EXPECT_TRUE(child->isPlaying());
    // The parent has already stopped, yet the call must still reach the child that was left
    // playing.
    rig.ps->Stop();
    EXPECT_FALSE(child->isPlaying());
    rig.ps->Play(false);
    EXPECT_FALSE(child->isPlaying());

    // Switching the effect off stops and clears it; playOnAwake brings it back on.
    rig.ps->Emit(4);
    rig.go->SetActive(false);
    EXPECT_EQ(rig.ps->particleCount(), 0);
    EXPECT_FALSE(rig.ps->isPlaying());
    rig.ps->main().playOnAwake = true;
    rig.go->SetActive(true);
    EXPECT_TRUE(rig.ps->isPlaying());
    EXPECT_FALSE(child->isPlaying()) << "the child's own playOnAwake is off";
}

TEST(ParticleSystemTest, SameSeedSameSpray) {
    Engine e;
    // The seed is set before Emit because the directions are drawn there. All three systems share
    // one engine, so equal results for equal seeds also show that one system's draws do not
    // disturb another's.
    auto make = [&](std::uint32_t seed) {
        auto* ps = e.scene().CreateObject("Spray")->AddComponent<ParticleSystem>();
        ps->SetRandomSeed(seed);
        ps->shape().angle = 40;
        ps->Emit(20);
        return ps;
    };
    ParticleSystem* a = make(11);
    ParticleSystem* b = make(11);
    ParticleSystem* c = make(12);
    // Equal seeds must match exactly on all 20 velocities, while a different seed needs to differ
    // on just one.
    bool allSame = true, anyDifferent = false;
    for (int i = 0; i < 20; ++i) {
        allSame = allSame && a->particles()[i].velocity == b->particles()[i].velocity;
        anyDifferent = anyDifferent || a->particles()[i].velocity != c->particles()[i].velocity;
    }
    EXPECT_TRUE(allSame);
    EXPECT_TRUE(anyDifferent);
}
