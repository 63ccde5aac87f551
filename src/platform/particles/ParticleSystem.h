#pragma once
// A particle effect as data: it emits, moves and retires particles every frame
// and leaves the drawing to a particle renderer. Chips, sparks, smoke, spray,
// ink, fireworks and confetti are all one of these with different numbers.
//
// States: stopped -> Play -> playing (emitting while within its duration, or
// for ever when looping) -> Stop -> stopped; Pause freezes everything until
// the next Play. After Stop the particles already out live out their lives
// (unless cleared) but the system no longer reads as playing, so "play it if
// it is not playing" starts emitting again at once. A system that does not
// loop stops by itself once its duration is over and its last particle died.
//
// Play, Stop, Pause and Clear reach the systems on child objects too unless
// withChildren is false. Deactivating the object stops and clears it; with
// playOnAwake it plays again when it is next enabled.
//
// Randomness (directions within the cone) comes from the system's own
// generator, seeded from the engine's random source when it is created, so a
// session seed still replays every effect while effects never shift the
// draws the game itself makes.
#include <cstdint>
#include <random>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/MathTypes.h"
#include "platform/particles/Particle.h"

namespace engine {

enum class ParticleSystemSimulationSpace {
    Local = 0,  // particles move with the emitter
    World = 1,  // particles stay where they were born
};

enum class ParticleSystemStopBehavior {
    StopEmittingAndClear = 0,
    StopEmitting = 1,
};

class ParticleSystem : public Component {
public:
    struct MainModule {
        float duration = 5.0f;       // seconds of one emission cycle
        bool loop = true;
        float startLifetime = 5.0f;  // seconds
        float startSpeed = 5.0f;     // units per second along the emission direction
        float startSize = 1.0f;
        Color startColor = Color::White();
        float gravityModifier = 0.0f;  // share of Physics::gravity applied
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        int maxParticles = 1000;     // emission beyond this is dropped
        // Effects built in code start idle unless asked; ambient ones set this.
        bool playOnAwake = false;
    };

    struct Burst {
        float time = 0.0f;  // seconds into each cycle
        int count = 1;
    };

    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;     // particles per second
        float rateOverDistance = 0.0f;  // particles per world unit the emitter moves
        std::vector<Burst> bursts;
    };

    // Particles leave within a cone around the emitter's forward (+z) axis.
    struct ShapeModule {
        bool enabled = true;
        float angle = 25.0f;   // half-angle in degrees (0 = straight ahead)
        float radius = 0.0f;   // of the disc they start on, world units
    };

    ParticleSystem();

    MainModule& main() { return main_; }
    const MainModule& main() const { return main_; }
    EmissionModule& emission() { return emission_; }
    const EmissionModule& emission() const { return emission_; }
    ShapeModule& shape() { return shape_; }
    const ShapeModule& shape() const { return shape_; }

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits count particles now, whatever the state (up to maxParticles).
    void Emit(int count);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    // Playing and still within the emission duration (always, when looping).
    bool isEmitting() const;
    // Not playing, not paused and no particle left.
    bool isStopped() const { return !playing_ && !paused_ && particles_.empty(); }
    // Particles left, or more to come.
    bool IsAlive() const { return !particles_.empty() || isEmitting(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return time_; }

    const std::vector<Particle>& particles() const { return particles_; }
    Vec3 WorldPosition(const Particle& p) const;

    void SetRandomSeed(std::uint32_t seed) { rng_.seed(seed); }

    // One simulation step of dt seconds (Update calls it with the frame time).
    void Simulate(float dt);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::vector<ParticleSystem*> Targets(bool withChildren);
    void PlaySelf();
    void EmitAt(int count, const Vec3& fromWorld, const Vec3& toWorld);
    void FireBursts(float from, float to);
    float Uniform();

    MainModule main_;
    EmissionModule emission_;
    ShapeModule shape_;
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool paused_ = false;
    bool started_ = false;
    float time_ = 0.0f;              // into the current cycle
    bool cycleDone_ = false;         // a non-looping system has emitted its whole duration
    float timeCarry_ = 0.0f;         // fraction of a particle owed by rate over time
    float distanceCarry_ = 0.0f;     // same for rate over distance
    Vec3 lastPosition_{0.0f};        // emitter's world position at the previous step
    std::mt19937 rng_;
};

}  // namespace engine
