// The scene's frame passes with many objects that have nothing to do each
// frame (labels, pictures, boxes of hidden panels): idle objects should cost
// (next to) nothing. Each frame also runs one component that does work.
//
// Judged by vs_empty: a frame's time with N idle components over the same
// frame in a scene with none, both timed the same way in the same run (median
// of five batches); it should stay near 1.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <memory>

#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace {

class Idle : public engine::Component {};

class Ticker : public engine::Component {
public:
    long ticks = 0;
    void Update() override { ++ticks; }
    void LateUpdate() override { ticks += 2; }
};

// Builds n idle components on n / 4 objects (a quarter of the objects hidden
// under an inactive parent, as closed panels are) and one ticker.
void Populate(engine::Scene& scene, int n) {
    engine::GameObject* hidden = scene.CreateObject("Hidden");
    hidden->SetActive(false);
    for (int i = 0; i < n / 4; ++i) {
        engine::GameObject* o = scene.CreateObject("Box", i % 4 == 0 ? &hidden->transform() : nullptr);
        for (int k = 0; k < 4; ++k) o->AddComponent<Idle>();
    }
    scene.CreateObject("Ticker")->AddComponent<Ticker>();
}

double FrameSeconds(engine::Engine& engine) {
    using Clock = std::chrono::steady_clock;
    for (int i = 0; i < 100; ++i) engine.Step(1.0 / 60.0);  // past the first frames' Starts
    double runs[5];
    for (double& r : runs) {
        const auto t0 = Clock::now();
        for (int i = 0; i < 2000; ++i) engine.Step(1.0 / 60.0);
        r = std::chrono::duration<double>(Clock::now() - t0).count() / 2000;
    }
    std::sort(std::begin(runs), std::end(runs));
    return runs[2];
}

void ScenePassesIdle(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    double empty;
    {
        engine::Engine bare(std::make_shared<engine::ManualClock>());
        Populate(bare.scene(), 0);
        empty = FrameSeconds(bare);
    }
    engine::Engine engine(std::make_shared<engine::ManualClock>());
    Populate(engine.scene(), n);
    const double full = FrameSeconds(engine);
    for (auto _ : state) engine.Step(1.0 / 60.0);
    state.counters["empty_ns"] = empty * 1e9;
    state.counters["frame_ns"] = full * 1e9;
    state.counters["vs_empty"] = full / empty;
}
BENCHMARK(ScenePassesIdle)->Arg(100)->Arg(2200)->Arg(20000);

}  // namespace
