// One frame of the scrape stage as the stage runs it: the stamp under the
// finger, then the completion check: a read-back of the mask is asked for
// whenever none is in flight (it carries only the share, so it copies no
// pixels), and the answers arrive two frames later carrying the sampled share.
//
// Judged by vs_recount: the frame's cost over one full recount of the same
// mask (the cheapest honest way to find the share without the running count),
// both timed the same way in the same run; it should stay below 0.5 at 1024.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <cmath>

#include "platform/paint/DecalPainter.h"
#include "platform/paint/PaintableTexture.h"
#include "platform/render/AsyncGPUReadback.h"

namespace {

using engine::DecalPainter;
using engine::PaintableTexture;
using engine::Vec2;
using engine::Vec3;

// Seconds one call of fn takes: the median of five batches of `batch` calls.
template <typename Fn>
double MedianSeconds(Fn&& fn, int batch) {
    using Clock = std::chrono::steady_clock;
    double runs[5];
    for (double& r : runs) {
        const auto t0 = Clock::now();
        for (int i = 0; i < batch; ++i) fn();
        r = std::chrono::duration<double>(Clock::now() - t0).count() / batch;
    }
    std::sort(std::begin(runs), std::end(runs));
    return runs[2];
}

double RecountSeconds(const PaintableTexture& mask) {
    return MedianSeconds([&] { benchmark::DoNotOptimize(mask.FullRecount()); }, 20);
}

void ScrapeStageFrame(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    engine::AsyncGPUReadback::Reset();
    PaintableTexture mask(size);
    mask.Activate();
    DecalPainter painter;
    painter.SetRadius(0.06f);  // the scraper's stamp
    const engine::Quat down = DecalPainter::OrientationFromNormal(Vec3(0, 1, 0));
    bool inFlight = false;
    float share = 0.0f;
    long i = 0;
    auto frame = [&] {
        const float t = static_cast<float>(i++) * 0.013f;
        painter.Stamp(mask, {0.5f + 0.4f * std::cos(t), 0.5f + 0.4f * std::sin(t * 1.3f)}, down, 1.0f);
        if (!inFlight) {
            inFlight = true;
            mask.RequestReadback(
                [&](const engine::AsyncGPUReadbackRequest&, float s) {
                    share = s;
                    inFlight = false;
                },
                false);
        }
        engine::AsyncGPUReadback::Tick();  // the engine's after-render step
    };
    for (int k = 0; k < 300; ++k) frame();  // a mask part scraped, as mid-stage
    const double recount = RecountSeconds(mask);
    const double perFrame = MedianSeconds(frame, 200);
    for (auto _ : state) frame();
    state.counters["share"] = share;
    state.counters["recount_us"] = recount * 1e6;
    state.counters["frame_us"] = perFrame * 1e6;
    state.counters["vs_recount"] = perFrame / recount;
    engine::AsyncGPUReadback::Reset();
}
BENCHMARK(ScrapeStageFrame)->Arg(256)->Arg(512)->Arg(1024);

}  // namespace
