#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Physics.h"

namespace engine {

ParticleSystem::ParticleSystem() : rng_(static_cast<std::uint32_t>(Random::Generator()())) {}

float ParticleSystem::Uniform() {
    // 24 random bits into [0, 1): the same on every standard library.
    return static_cast<float>(rng_() >> 8) * (1.0f / 16777216.0f);
}

std::vector<ParticleSystem*> ParticleSystem::Targets(bool withChildren) {
    if (!withChildren || !gameObject()) return {this};
    return gameObject()->GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* ps : Targets(withChildren)) ps->PlaySelf();
}

// Handles three cases: a system paused while playing resumes with its clock and carries intact,
// one already playing is left alone, and a stopped one starts a fresh cycle. Particles still out
// from an earlier run are kept.
void ParticleSystem::PlaySelf() {
    if (paused_) {
        paused_ = false;
        if (playing_) return;  // resume where it was
    }
    if (playing_) return;
    playing_ = true;
    time_ = 0.0f;
    cycleDone_ = false;
    timeCarry_ = 0.0f;
    distanceCarry_ = 0.0f;
    // Distance counts from here: moving an idle emitter and then playing it spawns nothing extra.
    if (gameObject()) lastPosition_ = transform().position();
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    for (ParticleSystem* ps : Targets(withChildren)) {
        ps->playing_ = false;
        ps->paused_ = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) ps->particles_.clear();
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* ps : Targets(withChildren)) ps->paused_ = true;
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* ps : Targets(withChildren)) ps->particles_.clear();
}

bool ParticleSystem::isEmitting() const { return playing_ && !paused_ && !cycleDone_; }

void ParticleSystem::Emit(int count) {
    Vec3 here = gameObject() ? transform().position() : Vec3(0.0f);
    EmitAt(count, here, here);
}

// Local particles are turned and shifted by the emitter's current pose, so they follow it; its
// scale is not applied.
Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (main_.simulationSpace == ParticleSystemSimulationSpace::World || !gameObject()) return p.position;
    return transform().position() + transform().rotation() * p.position;
}

void ParticleSystem::EmitAt(int count, const Vec3& fromWorld, const Vec3& toWorld) {
    // The negated comparison also turns away a NaN lifetime.
    if (count <= 0 || !(main_.startLifetime > 0.0f)) return;
    const bool world = main_.simulationSpace == ParticleSystemSimulationSpace::World;
    Quat rotation = gameObject() ? transform().rotation() : Quat(1, 0, 0, 0);
    // The clamp to 0 matters when maxParticles has been lowered below the number already alive.
    const int room = std::max(0, main_.maxParticles - particleCount());
    count = std::min(count, room);
    for (int k = 0; k < count; ++k) {
        Vec3 dir(0.0f, 0.0f, 1.0f);
        Vec3 offset(0.0f);
        if (shape_.enabled) {
            // Uniform over the cone's cap, and over the disc for the start point.
            float cosMax = std::cos(Mathf::Clamp(shape_.angle, 0.0f, 180.0f) * Mathf::Deg2Rad);
            // Drawing the cosine evenly, not the angle, gives equal areas of the cap equal
            // chances. With a 25 degree cone cosMax is about 0.906, so a draw of 0.5 gives 0.953,
            // about 17.6 degrees off axis.
            float cosTheta = 1.0f - Uniform() * (1.0f - cosMax);
            float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
            float phi = Uniform() * 2.0f * Mathf::PI;
            dir = Vec3(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
            if (shape_.radius > 0.0f) {
                // The square root evens out the disc: half the radius encloses a quarter of the
                // area, so it must receive a quarter of the draws.
                float r = shape_.radius * std::sqrt(Uniform());
                float a = Uniform() * 2.0f * Mathf::PI;
                offset = Vec3(r * std::cos(a), r * std::sin(a), 0.0f);
            }
        }
        Particle p;
        if (world) {
            // Spread along the stretch the emitter covered this frame, so a fast
            // stroke leaves an even trail instead of clumps.
            float f = static_cast<float>(k + 1) / static_cast<float>(count);
            // With four particles f is 0.25, 0.5, 0.75 and 1, so the last starts at the emitter's
            // present place and none repeats the previous step's end point.
            p.position = fromWorld + (toWorld - fromWorld) * f + rotation * offset;
            p.velocity = rotation * dir * main_.startSpeed;
        } else {
            // Local particles start relative to the emitter, so the world stretch passed in plays
            // no part.
            p.position = offset;
            p.velocity = dir * main_.startSpeed;
        }
        p.color = main_.startColor;
        p.size = main_.startSize;
        p.startLifetime = main_.startLifetime;
        p.remainingLifetime = main_.startLifetime;
        particles_.push_back(p);
    }
}

void ParticleSystem::FireBursts(float from, float to) {
    // The window includes its start but not its end, so a burst on the border between two steps
    // fires once, in the later one.
    for (const Burst& b : emission_.bursts)
        if (b.time >= from && b.time < to) Emit(b.count);
}

void ParticleSystem::Simulate(float dt) {
    // Idle with nothing in flight: nothing moves and nothing is emitted, so the
    // emitter's place is not even looked up (Play takes it afresh).
    if (!gameObject() || (!playing_ && particles_.empty())) return;
    // Read once a frame: emission, distance and the trail all use this one place.
    const Vec3 here = transform().position();
    if (paused_ || !(dt > 0.0f)) {
        lastPosition_ = here;
        return;
    }

    // Existing particles age, fall and move.
    Vec3 g = Physics::gravity() * main_.gravityModifier;
    if (main_.simulationSpace == ParticleSystemSimulationSpace::Local) g = glm::inverse(transform().rotation()) * g;
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [dt](Particle& p) {
                                        p.remainingLifetime -= dt;
                                        return p.remainingLifetime <= 0.0f;
                                    }),
                     particles_.end());
    for (Particle& p : particles_) {
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }

    if (playing_ && !cycleDone_) {
        const float duration = main_.duration;
        // A non-looping system emits only for what is left of its duration.
        float emitDt = dt;
        if (!main_.loop) emitDt = std::clamp(duration - time_, 0.0f, dt);
        if (emission_.enabled) {
            timeCarry_ += std::max(0.0f, emission_.rateOverTime) * emitDt;
            int n = static_cast<int>(std::floor(timeCarry_));
            timeCarry_ -= static_cast<float>(n);
            EmitAt(n, here, here);

            float moved = glm::length(here - lastPosition_);
            distanceCarry_ += std::max(0.0f, emission_.rateOverDistance) * moved;
            int m = static_cast<int>(std::floor(distanceCarry_));
            distanceCarry_ -= static_cast<float>(m);
            EmitAt(m, lastPosition_, here);
        }
        if (duration > 0.0f) {
            // Walk the cycle clock, firing bursts on the way and wrapping when looping.
            float t = time_;
            float left = emitDt;
            for (int guard = 0; left > 0.0f && guard < 1000; ++guard) {
                float step = std::min(left, duration - t);
                if (emission_.enabled) FireBursts(t, t + step);
                t += step;
                left -= step;
                if (t >= duration) {
                    if (!main_.loop) {
                        cycleDone_ = true;
                        break;
                    }
                    t = 0.0f;
                }
            }
            time_ = std::min(t, duration);
        } else if (!main_.loop) {
            cycleDone_ = true;
        }
    }
    lastPosition_ = here;
    // A finished one-shot stops by itself once its last particle is gone.
    if (playing_ && cycleDone_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Start() {
    started_ = true;
    // The playing check leaves a system that was played and then paused before Start in its pause,
    // which PlaySelf would lift.
    if (main_.playOnAwake && !playing_) PlaySelf();
}

void ParticleSystem::OnEnable() {
    // Before Start has run this does nothing, leaving the first automatic play to Start.
    if (started_ && main_.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    playing_ = false;
    paused_ = false;
    particles_.clear();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

}  // namespace engine
