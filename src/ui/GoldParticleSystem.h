#pragma once
// The coin flight: a burst of coin sprites bursts out of a start point, mostly
// away from the counter, then steers into the counter's coin icon, shrinking as
// it nears it. Each sprite that reaches the icon goes back to the pool; the
// flight ends 0.2 s after the last one arrives. The effect's own group fades in
// over 0.5 s before the coins leave and blocks presses while they fly.
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Prefab.h"
#include "platform/math/MathTypes.h"
#include "ui/PoolManager.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Transform;
}  // namespace engine

namespace GameUI {

class GoldParticleSystem : public engine::Component {
public:
    // Scene references.
    engine::CanvasGroup* canvasGroup = nullptr;           // the effect's visibility group
    engine::Transform* destinationPosition = nullptr;     // the counter's coin icon
    engine::Prefab goldParticle;                          // the coin sprite template

    ToolScripts::PoolManager _goldParticlePool;
    bool _isActive = false;
    // Every flying sprite with its velocity in the plane, in the order they were fired.
    std::vector<std::pair<engine::WeakRef<engine::GameObject>, engine::Vec2>> _activeGoldParticles;
    float _distanceToGo = 0.0f;
    std::function<void()> _onCompletedCallback;
    std::function<void(int)> _onParticleCompletedCallback;  // (sprites still flying, the arriving one included)

    void Start() override;
    void Update() override;

    void StartGoldParticle(float startX, float startY, int count, std::function<void(int)> onParticleCompleted,
                           std::function<void()> onCompleted);
    void BeginAnimation(float startX, float startY, int count, std::function<void(int)> onParticleCompleted,
                        std::function<void()> onCompleted);
    void Stop();

private:
    void EnsurePool();
    // Through the scene's timed-update runner; without one the time passes at once.
    void RunFor(float duration, std::function<void(float)> onUpdate, std::function<void()> onCompleted);

    bool poolMade_ = false;
};

}  // namespace GameUI
