#pragma once
// Boots any scene headless for tests: memory preferences, a seeded random
// source, a fixed frame time and a manual wall clock. Steps frames or seconds,
// runs until a condition, captures log lines, and plays touches and button presses.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/math/MathTypes.h"
#include "platform/storage/MemoryPrefsBackend.h"

namespace burltest {

struct HarnessOptions {
    std::uint64_t seed = 1;
    double fixedDt = 1.0 / 60.0;
    // Builds scene 0 (registered with the scene manager, so a reload builds it again).
    std::function<void(engine::Scene&)> build;
    // Screen size in pixels used for viewport and touch conversions.
    int screenWidth = 1080;
    int screenHeight = 1920;
    // Keep log lines off stderr unless a test is being debugged.
    bool echoLog = false;
};

class Harness {
public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    engine::Engine& engine() { return *engine_; }
    engine::Scene& scene() { return engine_->scene(); }
    engine::ManualClock& clock() { return *clock_; }
    engine::CaptureLogSink& log() { return *capture_; }
    // The memory store behind engine::Prefs for this run.
    engine::MemoryPrefsBackend& prefs() { return *prefs_; }
    double dt() const { return options_.fixedDt; }

    void StepFrame();
    void StepFrames(int n);
    // Steps whole frames covering at least `seconds` of game time.
    void StepSeconds(double seconds);
    // Steps until cond() is true (checked before each frame); false on time-out.
    bool RunUntil(const std::function<bool()>& cond, double timeoutSeconds);

    // Object lookup by slash path from a root ("Canvas/Menu/StartButton"); fails the test when absent.
    engine::GameObject* Find(std::string_view path);

    // Touches. Viewport points are 0..1 from the bottom-left of the screen.
    engine::Vec2 ViewportToScreen(engine::Vec2 viewport) const;
    // The main camera's viewport point of a world point (what a finger on that spot touches).
    engine::Vec2 WorldToViewport(engine::Vec3 world) const;
    void TouchDown(engine::Vec2 viewport, int finger = 0);
    void TouchMove(engine::Vec2 viewport, int finger = 0);
    void TouchUp(engine::Vec2 viewport, int finger = 0);
    // Down, one frame, up, one frame.
    void Tap(engine::Vec2 viewport, int finger = 0);
    // Down at `from`, moves over `seconds` to `to` frame by frame, stays down.
    void Drag(engine::Vec2 from, engine::Vec2 to, double seconds, int finger = 0);
    // Keeps a finger down (stationary) for `seconds`.
    void Hold(engine::Vec2 viewport, double seconds, int finger = 0);
    // Presses a button or flips a toggle found by its path, as a click would.
    // False when it is missing, hidden or not interactable.
    bool Press(std::string_view path);

private:
    HarnessOptions options_;
    std::shared_ptr<engine::ManualClock> clock_;
    std::shared_ptr<engine::CaptureLogSink> capture_;
    std::shared_ptr<engine::StderrLogSink> echo_;
    std::shared_ptr<engine::MemoryPrefsBackend> prefs_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace burltest
