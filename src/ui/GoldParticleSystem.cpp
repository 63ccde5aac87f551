/*
 * Flies a burst of pooled coins from a start point to the counter's icon. StartGoldParticle fades
 * the group in, BeginAnimation then launches the coins, and Update steers each one until it passes
 * the icon and returns to the pool. When the list runs empty, Stop waits briefly, hides the group
 * and reports completion. The timed steps go through RunFor and check a life token, because their
 * callbacks hold a bare this.
 */
#include "ui/GoldParticleSystem.h"

#include <cmath>

#include "game/HapticHelper.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/TimedUpdateRunner.h"

namespace GameUI {

namespace {
constexpr float kFadeInSeconds = 0.5f;
constexpr float kStopDelaySeconds = 0.2f;
// Distances up to this are treated as zero, which keeps the divisions below from blowing up.
constexpr float kTiny = 0.00001f;
}  // namespace

void GoldParticleSystem::Start() { EnsurePool(); }

// The pool takes the coin template on the first call, so goldParticle must be assigned by then.
void GoldParticleSystem::EnsurePool() {
    if (poolMade_) return;
    poolMade_ = true;
    _goldParticlePool = ToolScripts::PoolManager(gameObject() ? gameObject()->scene() : nullptr);
    _goldParticlePool.SetUnits({goldParticle});
}

void GoldParticleSystem::RunFor(float duration, std::function<void(float)> onUpdate,
                                std::function<void()> onCompleted) {
    if (TimedUpdateRunner* runner = TimedUpdateRunner::Instance()) {
        runner->UpdateForSeconds(duration, std::move(onUpdate), std::move(onCompleted));
        return;
    }
    // Without a runner the update gets the full duration once and completion follows within the
    // same call, so a fade still ends at its final value.
    if (onUpdate) onUpdate(duration);
    if (onCompleted) onCompleted();
}

void GoldParticleSystem::StartGoldParticle(float startX, float startY, int count,
                                           std::function<void(int)> onParticleCompleted,
                                           std::function<void()> onCompleted) {
    if (canvasGroup) {
        canvasGroup->SetInteractable(true);
        canvasGroup->SetBlocksRaycasts(true);
    }
    auto token = LifeToken();
    RunFor(
        kFadeInSeconds,
        [this, token](float elapsed) {
            // Twice the elapsed time reaches full alpha at 0.5 s, so the factor and kFadeInSeconds
            // must change together.
            if (!token.expired() && canvasGroup) canvasGroup->SetAlpha(2.0f * elapsed);
        },
        [this, token, startX, startY, count, onParticleCompleted = std::move(onParticleCompleted),
         onCompleted = std::move(onCompleted)]() mutable {
            if (!token.expired())
                BeginAnimation(startX, startY, count, std::move(onParticleCompleted), std::move(onCompleted));
        });
}

// The callbacks and the distance are shared by all flying coins: a burst launched while another is
// in the air replaces both for the older coins too.
void GoldParticleSystem::BeginAnimation(float startX, float startY, int count,
                                        std::function<void(int)> onParticleCompleted,
                                        std::function<void()> onCompleted) {
    EnsurePool();
    _onParticleCompletedCallback = std::move(onParticleCompleted);
    _onCompletedCallback = std::move(onCompleted);
    const engine::Vec3 target = destinationPosition ? destinationPosition->position() : engine::Vec3(0.0f);
    const engine::Vec2 d(target.x - startX, target.y - startY);
    _distanceToGo = std::sqrt(d.x * d.x + d.y * d.y);
    // A start on the target gives the burst no lean.
    const engine::Vec2 u = _distanceToGo > kTiny ? d / _distanceToGo : engine::Vec2(0.0f);
    engine::Transform* parent = gameObject() ? &gameObject()->transform() : nullptr;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* sprite = _goldParticlePool.GetObjectFromPool(0, parent);
        if (!sprite) continue;
        const float r1 = engine::Random::Range(-1.0f, 1.0f);
        const float r2 = engine::Random::Range(-1.0f, 1.0f);
        engine::Transform& t = sprite->transform();
        t.SetPosition({startX, startY, 0.0f});
        // World z 0 need not lie in the parent's plane, so the local z is flattened as well.
        engine::Vec3 local = t.localPosition();
        local.z = 0.0f;
        t.SetLocalPosition(local);
        // The random part spreads the coins and subtracting u leans them away from the icon. For
        // an icon 500 straight above, the factor is 200: x speed falls between -200 and 200, y
        // speed between -400 and 0.
        const engine::Vec2 v = 0.4f * _distanceToGo * engine::Vec2(r1 - u.x, r2 - u.y);
        _activeGoldParticles.emplace_back(sprite, v);
    }
    _isActive = true;
}

void GoldParticleSystem::Update() {
    if (!_isActive) return;
    const float dt = engine::Time::deltaTime();
    const engine::Vec3 target3 = destinationPosition ? destinationPosition->position() : engine::Vec3(0.0f);
    const engine::Vec2 target(target3.x, target3.y);
    // The index moves on only when a coin stays in the list; after an erase the next coin has slid
    // into the same slot.
    for (std::size_t i = 0; i < _activeGoldParticles.size();) {
        engine::GameObject* sprite = _activeGoldParticles[i].first.get();
        if (!sprite) {  // destroyed with its parent or the scene
            _activeGoldParticles.erase(_activeGoldParticles.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const engine::Vec2 v = _activeGoldParticles[i].second;
        engine::Transform& t = sprite->transform();
        const engine::Vec3 before = t.position();
        const engine::Vec3 moved(before.x + v.x * dt, before.y + v.y * dt, before.z);
        t.SetPosition(moved);

        const engine::Vec2 diff = target - engine::Vec2(moved.x, moved.y);
        const float dist = std::sqrt(diff.x * diff.x + diff.y * diff.y);
        const engine::Vec2 dir = dist > kTiny ? diff / dist : engine::Vec2(0.0f);

        // Shrinks as it nears the icon (a flight that starts on the icon has nothing to shrink over).
        const float s = _distanceToGo > kTiny ? std::pow(dist / _distanceToGo, 0.2f) : 0.0f;
        t.SetLocalScale({s, s, s});

        // Pull towards the icon, and damp the part of the velocity across the line to it.
        const float a = _distanceToGo * dt * 1.1f;
        const engine::Vec2 w = v + a * dir;
        // k * diff is the part of the velocity along the line to the icon, so w - k * diff is the
        // sideways part. Each frame removes 2 * dt of it, 4% at a dt of 0.02, which straightens
        // the path without slowing the approach.
        const float k = dist > kTiny ? (diff.x * w.x + diff.y * w.y) / (dist * dist) : 0.0f;
        const engine::Vec2 z = w - 2.0f * dt * (w - k * diff);
        _activeGoldParticles[i].second = z;

        const engine::Vec2 toTargetBefore = target - engine::Vec2(before.x, before.y);
        // A coin has arrived when it was heading for the icon before the move and no longer is
        // after it. The second test matters at launch: a coin still flying away also points away
        // from the icon, but has not passed it.
        const bool passed = (diff.x * z.x + diff.y * z.y) <= 0.0f && (v.x * toTargetBefore.x + v.y * toTargetBefore.y) >= 0.0f;
        if (!passed) {
            ++i;
            continue;
        }
        // Called before the erase so that the count includes this coin; the last one reports 1.
        if (_onParticleCompletedCallback) _onParticleCompletedCallback(static_cast<int>(_activeGoldParticles.size()));
        _activeGoldParticles.erase(_activeGoldParticles.begin() + static_cast<std::ptrdiff_t>(i));
        // The raw pointer taken at the top of the loop is still good here, since erasing the entry
        // only drops a weak reference.
        _goldParticlePool.AddObjectToPool(sprite);
        if (engine::Random::Range(0, 4) == 1) HapticHelper::Play(HapticType::Selection);
        if (_activeGoldParticles.empty()) Stop();
    }
}

// Hides the group and calls the completion callback after the delay, then lets Update idle until
// the next BeginAnimation.
void GoldParticleSystem::Stop() {
    auto token = LifeToken();
    RunFor(kStopDelaySeconds, nullptr, [this, token] {
        if (token.expired()) return;
        // A newer flight took off meanwhile: it stops itself when its last coin lands.
        if (!_activeGoldParticles.empty()) return;
        if (canvasGroup) {
            canvasGroup->SetInteractable(false);
            canvasGroup->SetBlocksRaycasts(false);
            canvasGroup->SetAlpha(0.0f);
        }
        if (_onCompletedCallback) _onCompletedCallback();
        _isActive = false;
    });
}

}  // namespace GameUI
