#pragma once
// Owns the scene and runs frames. Order of one Step(dt):
//   input -> main-thread queue -> Start of new components -> Update -> routines
//   -> tweens -> LateUpdate -> render -> GPU read-back answers -> end-of-frame routines
//   -> deferred destroys
//   -> pending scene load.
// Each Step times its parts (lastFrameCost).
#include <functional>
#include <memory>

#include "platform/core/Clock.h"
#include "platform/core/FrameCost.h"
#include "platform/core/Scene.h"

namespace engine {

class Engine {
public:
    explicit Engine(std::shared_ptr<Clock> clock = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();

    Scene& scene() { return *scene_; }
    // False while the engine is being torn down (its scene is being destroyed).
    bool hasScene() const { return scene_ != nullptr; }
    void Step(double unscaledDt);
    bool InFrame() const { return inFrame_; }
    // What the last whole Step cost (during a Step: the one before).
    const FrameCost& lastFrameCost() const { return lastFrameCost_; }

    // Application lifecycle, forwarded to every live component.
    void SetPaused(bool paused);
    bool IsPaused() const { return paused_; }
    void Quit();
    bool QuitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    // The renderer draws here; empty when headless.
    void SetRenderHook(std::function<void(Scene&)> hook) { renderHook_ = std::move(hook); }

    // Shadows are the one quality switch the game lowers on slow devices.
    bool ShadowsEnabled() const { return shadowsEnabled_; }
    void SetShadowsEnabled(bool on) { shadowsEnabled_ = on; }

private:
    std::unique_ptr<Scene> scene_;
    std::function<void(Scene&)> renderHook_;
    bool inFrame_ = false;
    bool paused_ = false;
    bool quitRequested_ = false;
    bool quitDone_ = false;
    bool shadowsEnabled_ = true;
    FrameCost lastFrameCost_;
    double lastFrameCpuEnd_ = -1.0;  // the thread's processor time when the last Step ended
};

}  // namespace engine
