#include "support/Harness.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace burltest {

Harness::Harness(HarnessOptions options) : options_(std::move(options)) {
    clock_ = std::make_shared<engine::ManualClock>();
    capture_ = std::make_shared<engine::CaptureLogSink>();
    engine::Log::ClearSinks();
    engine::Log::SetMinimumType(engine::LogType::Normal);
    engine::Log::AddSink(capture_);
    if (options_.echoLog) {
        echo_ = std::make_shared<engine::StderrLogSink>();
        engine::Log::AddSink(echo_);
    }
    engine::Random::InitState(options_.seed);
    engine_ = std::make_unique<engine::Engine>(clock_);
    engine::SceneManager::ClearBuilders();
    if (options_.build) {
        engine::SceneManager::RegisterBuilder(0, options_.build);
        engine::SceneManager::LoadScene(0);
    }
}

Harness::~Harness() {
    engine_.reset();
    engine::SceneManager::ClearBuilders();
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
    int frames = static_cast<int>(std::ceil(seconds / options_.fixedDt - 1e-6));
    StepFrames(frames);
}

bool Harness::RunUntil(const std::function<bool()>& cond, double timeoutSeconds) {
    int limit = static_cast<int>(std::ceil(timeoutSeconds / options_.fixedDt));
    for (int i = 0; i < limit; ++i) {
        if (cond()) return true;
        StepFrame();
    }
    return cond();
}

engine::GameObject* Harness::Find(std::string_view path) {
    engine::GameObject* o = scene().Find(path);
    EXPECT_NE(o, nullptr) << "no object at " << path;
    return o;
}

engine::Vec2 Harness::ViewportToScreen(engine::Vec2 v) const {
    return {v.x * static_cast<float>(options_.screenWidth), v.y * static_cast<float>(options_.screenHeight)};
}

}  // namespace burltest
