#include "platform/core/Engine.h"

#include <chrono>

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
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); };
    // The processor time is read once a frame, at its end: a frame's share is what
    // the thread used since the last frame ended (in a window, the swap and the
    // wait for the next frame's events too). The first frame counts from here.
    if (lastFrameCpuEnd_ < 0.0) lastFrameCpuEnd_ = ThreadCpuSeconds();
    const auto begun = Clock::now();
    inFrame_ = true;
    Time::BeginFrame(unscaledDt);
    frame::BeginInput();
    MainThread::Drain();
    scene_->RunStarts();
    scene_->RunUpdates();
    frame::TickRoutines();
    frame::TickTweens();
    const auto updated = Clock::now();
    scene_->RunLateUpdates();
    const auto laidOut = Clock::now();
    if (renderHook_) renderHook_(*scene_);
    const auto drawn = Clock::now();
    AsyncGPUReadback::Tick();  // read-backs answer after the frame's render
    frame::TickEndOfFrameRoutines();
    scene_->FlushDestroys();
    inFrame_ = false;
    if (SceneManager::HasPendingLoad()) {
        frame::ResetTweens();
        SceneManager::ProcessPendingLoad(*scene_);
    }
    const auto ended = Clock::now();
    lastFrameCost_.logic = seconds(begun, updated) + seconds(drawn, ended);
    lastFrameCost_.layout = seconds(updated, laidOut);
    lastFrameCost_.draw = seconds(laidOut, drawn);
    const double cpuEnded = ThreadCpuSeconds();
    lastFrameCost_.cpu = cpuEnded - lastFrameCpuEnd_;
    lastFrameCpuEnd_ = cpuEnded;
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
