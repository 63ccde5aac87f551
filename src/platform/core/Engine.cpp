/*
 * Builds the shared runtime around one scene and advances it frame by frame. The constructor
 * publishes the engine through g_current and resets clock, queue, input, routines, tweens and
 * read-backs before the scene exists. Step then drives them in a fixed order, and the destructor
 * resets all but the clock.
 */
#include "platform/core/Engine.h"

#include "platform/core/FrameSystems.h"
#include "platform/core/MainThread.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/render/AsyncGPUReadback.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
}

Engine* Engine::Current() { return g_current; }

Engine::Engine(std::shared_ptr<Clock> clock) {
    g_current = this;
    Time::SetClock(clock ? std::move(clock) : std::make_shared<SystemClock>());
    Time::Reset();
    MainThread::MarkCurrentThreadAsMain();
    MainThread::Clear();
    frame::ResetInput();
    frame::ResetRoutines();
    frame::ResetTweens();
    AsyncGPUReadback::Reset();
    scene_ = std::make_unique<Scene>();
}

Engine::~Engine() {
    // Routines and tweens may point into the scene: drop them first.
    frame::ResetRoutines();
    frame::ResetTweens();
    AsyncGPUReadback::Reset();
    scene_.reset();
    frame::ResetInput();
    MainThread::Clear();
    // A later engine may have taken over the pointer; that one stays current.
    if (g_current == this) g_current = nullptr;
}

void Engine::Step(double unscaledDt) {
    inFrame_ = true;
    Time::BeginFrame(unscaledDt);
    frame::BeginInput();
    MainThread::Drain();
    scene_->RunStarts();
    scene_->RunUpdates();
    frame::TickRoutines();
    frame::TickTweens();
    scene_->RunLateUpdates();
    if (renderHook_) renderHook_(*scene_);
    AsyncGPUReadback::Tick();  // read-backs answer after the frame's render
    frame::TickEndOfFrameRoutines();
    scene_->FlushDestroys();
    inFrame_ = false;
    // Runs after the destroys are flushed and inFrame_ is cleared, so a load never changes the
    // scene in the middle of its updates.
    if (SceneManager::HasPendingLoad()) {
        frame::ResetTweens();
        SceneManager::ProcessPendingLoad(*scene_);
    }
}

void Engine::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    scene_->BroadcastPause(paused);
}

void Engine::Quit() {
    if (quitDone_) return;
    // Set before the broadcast, so a nested Quit from a handler returns at once.
    quitDone_ = true;
    quitRequested_ = true;
    scene_->BroadcastQuit();
}

}  // namespace engine
