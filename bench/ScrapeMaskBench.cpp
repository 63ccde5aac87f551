// The scrape stage's per-frame cost: one stamp plus the completion share, and
// the full recount the running count saves us from.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "platform/paint/BrushStroke.h"
#include "platform/paint/DecalPainter.h"
#include "platform/paint/PaintableTexture.h"
#include "platform/render/AsyncGPUReadback.h"
#include "support/ZigzagFinger.h"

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

// One scrape frame of a quick swipe: the stroke lays its stamps along the
// finger's move since the last frame, then the share is read. The game's bark:
// a 256 mask under a stamp of radius 0.06. In the 540 by 960 window the bark
// is 433 px wide at its front edge and 317 px deep, so a swipe of 60 px a
// frame moves up to 48 texels (straight up the screen); the finger zigzags
// over the bark at that speed. With state.range(1) = 0 the finger instead
// flings from corner to corner every frame (the longest segment there is).
//
// Judged by frame_us (the frame's stamping, under 1000 us leaves the frame
// plenty) and stamps, the stamps a frame took.
void ScrapeSwipe(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const float texelsPerFrame = static_cast<float>(state.range(1));
    // range(2) = 1: one texel at a time, as in the browser's build.
    DecalPainter::SetPortablePathOnly(state.range(2) != 0);
    PaintableTexture mask(size);
    mask.Activate();
    DecalPainter painter;
    painter.SetRadius(0.06f);
    const engine::Quat down = DecalPainter::OrientationFromNormal(Vec3(0, 1, 0));
    engine::BrushStroke stroke;
    ZigzagFinger finger(size, texelsPerFrame, 0.08f);
    long frames = 0, stamps = 0;
    for (auto _ : state) {
        const ZigzagFinger::Move move = finger.Next();
        if (move.backToTop) {
            // A fresh mask for each pass, so every stamp does the work it does
            // on new ground (not the quick skip over texels already at the
            // paint's colour).
            state.PauseTiming();
            mask.Reset(engine::Color::Clear());
            stroke.Lift();
            state.ResumeTiming();
        }
        stroke.To(painter, mask, move.at, down, 1.0f);
        benchmark::DoNotOptimize(mask.SampledShare());
        stamps += stroke.lastStampCount();
        ++frames;
    }
    DecalPainter::SetPortablePathOnly(false);
    state.counters["stamps"] = benchmark::Counter(static_cast<double>(stamps) / static_cast<double>(frames));
    state.counters["frame_us"] = benchmark::Counter(1e-6, benchmark::Counter::kIsIterationInvariantRate |
                                                              benchmark::Counter::kInvert);
}
BENCHMARK(ScrapeSwipe)->Args({256, 48, 0})->Args({256, 0, 0})->Args({256, 48, 1})->Args({256, 0, 1});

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
