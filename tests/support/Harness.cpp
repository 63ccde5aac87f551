/*
 * Puts the engine's process-wide services (log sinks, random state, screen size, preferences,
 * scene builders) into a known state and runs one engine on top of them. Because that state is
 * shared, two harnesses alive at once would overwrite each other's setup. Stepping methods and
 * gestures all advance the engine through StepFrame, while the plain touch calls only queue input
 * that a later frame has to pick up.
 */
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/math/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "platform/input/Screen.h"

#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/storage/MemoryPrefsBackend.h"
#include "platform/storage/Prefs.h"

namespace burltest {

Harness::Harness(HarnessOptions options) : options_(std::move(options)) {
    clock_ = std::make_shared<engine::ManualClock>();
    capture_ = std::make_shared<engine::CaptureLogSink>();
    engine::Log::ClearSinks();
    engine::Log::SetMinimumType(engine::LogType::Debug);  // the capture sees the debug lines too
    engine::Log::AddSink(capture_);
    if (options_.echoLog) {
        echo_ = std::make_shared<engine::StderrLogSink>();
        engine::Log::AddSink(echo_);
    }
    // Seeded ahead of the engine and the scene load, so random draws made by either come after the
    // seed.
    engine::Random::InitState(options_.seed);
    engine_ = std::make_unique<engine::Engine>(clock_);
    engine::Screen::SetSize(options_.screenWidth, options_.screenHeight);
    prefs_ = std::make_shared<engine::MemoryPrefsBackend>();
    engine::Prefs::SetBackend(prefs_);
    engine::SceneManager::ClearBuilders();
    if (options_.build) {
        engine::SceneManager::RegisterBuilder(0, options_.build);
        engine::SceneManager::LoadScene(0);
    }
}

Harness::~Harness() {
    // The engine goes first, while the log, preferences and screen it may still use are in place.
    engine_.reset();
    engine::SceneManager::ClearBuilders();
    engine::Prefs::SetBackend(nullptr);
    engine::Screen::Reset();
    engine::Log::ClearSinks();
}

void Harness::StepFrame() {
    clock_->Advance(options_.fixedDt);
    engine_->Step(options_.fixedDt);
}

void Harness::StepFrames(int n) {
    for (int i = 0; i < n; ++i) StepFrame();
}

void Harness::StepSeconds(double seconds) {
    // The small slack keeps rounding noise from adding a frame: 0.5 s is 30 frames even if the
    // division lands just above 30, while 0.51 s (30.6) becomes 31.
    int frames = static_cast<int>(std::ceil(seconds / options_.fixedDt - 1e-6));
    StepFrames(frames);
}

bool Harness::RunUntil(const std::function<bool()>& cond, double timeoutSeconds) {
    int limit = static_cast<int>(std::ceil(timeoutSeconds / options_.fixedDt));
    for (int i = 0; i < limit; ++i) {
        if (cond()) return true;
        StepFrame();
    }
    // One last check, so a condition met by the final frame still counts; a zero time-out checks
    // once without stepping.
    return cond();
}

engine::GameObject* Harness::Find(std::string_view path) {
    engine::GameObject* o = scene().Find(path);
    // EXPECT records the failure but carries on, so the caller can still receive null.
    EXPECT_NE(o, nullptr) << "no object at " << path;
    return o;
}

engine::Vec2 Harness::ViewportToScreen(engine::Vec2 v) const {
    return {v.x * static_cast<float>(options_.screenWidth), v.y * static_cast<float>(options_.screenHeight)};
}

}  // namespace burltest

namespace burltest {

engine::Vec2 Harness::WorldToViewport(engine::Vec3 world) const {
    engine::Camera* cam = engine::Camera::main();
    EXPECT_NE(cam, nullptr) << "no main camera to aim a world touch with";
    if (!cam) return {0.5f, 0.5f};
    engine::Vec3 v = cam->WorldToViewportPoint(world);
    return {v.x, v.y};
}

void Harness::TouchDown(engine::Vec2 viewport, int finger) {
    engine::Input::QueuePress(ViewportToScreen(viewport), finger);
}
void Harness::TouchMove(engine::Vec2 viewport, int finger) {
    engine::Input::QueueMove(ViewportToScreen(viewport), finger);
}
void Harness::TouchUp(engine::Vec2 viewport, int finger) {
    engine::Input::QueueRelease(ViewportToScreen(viewport), finger);
}

void Harness::Tap(engine::Vec2 viewport, int finger) {
    TouchDown(viewport, finger);
    StepFrame();
    TouchUp(viewport, finger);
    StepFrame();
}

void Harness::Drag(engine::Vec2 from, engine::Vec2 to, double seconds, int finger) {
    // A finger already down keeps its touch, so drags can be chained; `from` still sets where the
    // path starts.
    if (!engine::Input::FindTouch(finger)) {
        TouchDown(from, finger);
        StepFrame();
    }
    // At least one move, so a drag of zero seconds still reaches `to`. With 6 frames, t runs from
    // 1/6 to exactly 1.
    int frames = std::max(1, static_cast<int>(std::ceil(seconds / options_.fixedDt - 1e-6)));
    for (int i = 1; i <= frames; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(frames);
        TouchMove(from + (to - from) * t, finger);
        StepFrame();
    }
}

void Harness::Hold(engine::Vec2 viewport, double seconds, int finger) {
    // With the finger already down, `viewport` is ignored. The finger is not lifted afterwards.
    if (!engine::Input::FindTouch(finger)) TouchDown(viewport, finger);
    StepSeconds(seconds);
}

}  // namespace burltest

namespace burltest {

bool Harness::Press(std::string_view path) {
    engine::GameObject* o = scene().Find(path);
    if (!o) {
        ADD_FAILURE() << "nothing to press at " << path;
        return false;
    }
    auto* widget = o->GetComponent<engine::Selectable>();
    if (!widget) {
        ADD_FAILURE() << path << " is not a button or toggle";
        return false;
    }
    // A refusal here only returns false; unlike the two cases above, it adds no test failure.
    return engine::EventSystem::Press(widget);
}

}  // namespace burltest
