// The scrape stage's per-frame cost: one stamp plus the completion share, and
// the full recount the running count saves us from.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/paint/DecalPainter.h"
#include "platform/paint/PaintableTexture.h"
#include "platform/render/AsyncGPUReadback.h"

namespace {

using engine::DecalPainter;
using engine::PaintableTexture;
using engine::Vec2;
using engine::Vec3;

// A finger dragging in a loop over the piece, as the scraper moves.
Vec2 Stroke(long i) {
    const float t = static_cast<float>(i) * 0.013f;
    return {0.5f + 0.4f * std::cos(t), 0.5f + 0.4f * std::sin(t * 1.3f)};
}

// One scrape frame: a stamp, then the completion share, read from the running
// count or (to compare) found by counting the whole mask again.
void ScrapeFrame(benchmark::State& state, bool recount) {
    const int size = static_cast<int>(state.range(0));
    PaintableTexture mask(size);
    mask.Activate();
    int modified = 0;
    mask.OnModified.Subscribe([&](bool preview) { modified += !preview; });  // the stage listens
    DecalPainter painter;
    painter.SetRadius(0.08f);
    const engine::Quat down = DecalPainter::OrientationFromNormal(Vec3(0, 1, 0));
    long i = 0;
    for (auto _ : state) {
        painter.Stamp(mask, Stroke(i++), down, 1.0f);
        if (recount)
            benchmark::DoNotOptimize(static_cast<float>(mask.FullRecount()) / static_cast<float>(mask.SampleTotal()));
        else
            benchmark::DoNotOptimize(mask.SampledShare());
    }
    state.counters["share"] = mask.SampledShare();
    benchmark::DoNotOptimize(modified);
}
BENCHMARK_CAPTURE(ScrapeFrame, running_count, false)->Arg(256)->Arg(1024);
BENCHMARK_CAPTURE(ScrapeFrame, full_recount, true)->Arg(256)->Arg(1024);

void FullRecount(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    PaintableTexture mask(size);
    mask.Activate();
    DecalPainter painter;
    painter.SetRadius(0.08f);
    for (long i = 0; i < 500; ++i) painter.Stamp(mask, Stroke(i), Vec3(0, 1, 0));
    for (auto _ : state) benchmark::DoNotOptimize(mask.FullRecount());
}
BENCHMARK(FullRecount)->Arg(256)->Arg(1024);

// What asking the GPU for the mask costs the frame: the copy at the request
// and the answer two ticks later.
void ReadbackRoundTrip(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    engine::AsyncGPUReadback::Reset();
    PaintableTexture mask(size);
    mask.Activate();
    float share = 0;
    for (auto _ : state) {
        mask.RequestReadback([&](const engine::AsyncGPUReadbackRequest&, float s) { share = s; });
        engine::AsyncGPUReadback::Tick();
        engine::AsyncGPUReadback::Tick();
    }
    benchmark::DoNotOptimize(share);
    engine::AsyncGPUReadback::Reset();
}
BENCHMARK(ReadbackRoundTrip)->Arg(256)->Arg(1024);

}  // namespace
