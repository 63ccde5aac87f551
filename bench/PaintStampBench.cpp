// The paint stage's spray: one stamp of the default brush at the default
// radius (PaintBrushRadius 18 -> 0.18) and opacity (PaintBrushPressure 70),
// and the work done once per confirmed layer.
//
// Judged by: PaintStamp's time at 512 (under 40 us) and vs_portable, its time
// over the one-texel-at-a-time path's on the same strokes; LayerChange's
// vs_budget, the whole layer change over the 2 ms a frame can spare.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>

#include "platform/paint/BrushStroke.h"
#include "platform/paint/DecalPainter.h"
#include "platform/paint/PaintableTexture.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"
#include "support/ZigzagFinger.h"

namespace {

using engine::DecalPainter;
using engine::PaintableTexture;
using engine::Vec2;
using engine::Vec3;

struct Spray {
    PaintableTexture stencil;
    DecalPainter painter;
    engine::Quat down = DecalPainter::OrientationFromNormal(Vec3(0, 1, 0));
    long i = 0;
    explicit Spray(int size) : stencil(size) {
        stencil.Activate();
        painter.SetRadius(0.18f);
        painter.SetOpacity(0.7f);
        painter.SetColor(engine::Color(0.9f, 0.2f, 0.3f, 1.0f));
    }
    void Stamp() {
        const float t = static_cast<float>(i++) * 0.017f;
        painter.Stamp(stencil, Vec2(0.5f + 0.3f * std::cos(t), 0.5f + 0.3f * std::sin(t)), down, 1.0f);
    }
};

// Seconds per stamp, the median of five batches of 40 on a spray of its own
// (same strokes from the same start), on the chosen path or the portable one.
double StampSeconds(int size, bool portableOnly) {
    using Clock = std::chrono::steady_clock;
    DecalPainter::SetPortablePathOnly(portableOnly);
    Spray spray(size);
    double runs[5];
    for (double& r : runs) {
        const auto t0 = Clock::now();
        for (int k = 0; k < 40; ++k) spray.Stamp();
        r = std::chrono::duration<double>(Clock::now() - t0).count() / 40;
    }
    DecalPainter::SetPortablePathOnly(false);
    std::sort(std::begin(runs), std::end(runs));
    return runs[2];
}

void PaintStamp(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const double portable = StampSeconds(size, true);
    const double chosen = StampSeconds(size, false);
    Spray spray(size);
    for (auto _ : state) spray.Stamp();
    benchmark::DoNotOptimize(spray.stencil.current()->data());
    state.counters["portable_us"] = portable * 1e6;
    state.counters["stamp_us"] = chosen * 1e6;
    state.counters["vs_portable"] = chosen / portable;
    state.SetLabel(DecalPainter::HasWidePath() ? "wide path" : "portable path only");
}
BENCHMARK(PaintStamp)->Arg(256)->Arg(512)->Arg(1024);

// One spray frame of a quick swipe: the stroke lays its stamps along the
// finger's move since the last frame. The game's stencil: a 512 mask on a
// piece 330 px wide and 320 px deep in the 540 by 960 window, so 60 px a frame
// moves up to 96 texels; the finger zigzags over the stencil at that speed.
// With state.range(1) = 0 the finger flings from corner to corner every frame.
//
// Judged by frame_us (the frame's stamping, under 1000 us leaves the frame
// plenty) and stamps, the stamps a frame took.
void PaintSwipe(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const float texelsPerFrame = static_cast<float>(state.range(1));
    // range(2) = 1: one texel at a time, as in the browser's build.
    DecalPainter::SetPortablePathOnly(state.range(2) != 0);
    Spray spray(size);
    engine::BrushStroke stroke;
    ZigzagFinger finger(size, texelsPerFrame, 0.2f);
    long frames = 0, stamps = 0;
    for (auto _ : state) {
        const ZigzagFinger::Move move = finger.Next();
        if (move.backToTop) {
            // A fresh mask for each pass, so every stamp does the work it does
            // on new ground (not the quick skip over texels already at the
            // paint's colour).
            state.PauseTiming();
            spray.stencil.Reset(engine::Color::Clear());
            stroke.Lift();
            state.ResumeTiming();
        }
        stroke.To(spray.painter, spray.stencil, move.at, spray.down, 1.0f);
        stamps += stroke.lastStampCount();
        ++frames;
    }
    benchmark::DoNotOptimize(spray.stencil.current()->data());
    DecalPainter::SetPortablePathOnly(false);
    state.counters["stamps"] = benchmark::Counter(static_cast<double>(stamps) / static_cast<double>(frames));
    state.counters["frame_us"] = benchmark::Counter(1e-6, benchmark::Counter::kIsIterationInvariantRate |
                                                              benchmark::Counter::kInvert);
}
BENCHMARK(PaintSwipe)->Args({512, 96, 0})->Args({512, 0, 0})->Args({512, 96, 1})->Args({512, 0, 1});

void BurnInBlits(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    engine::RenderTexture paint(512, 512);
    paint.Fill(engine::Color32{200, 40, 60, 220});
    engine::Texture2D picture(size, size);
    picture.Fill(engine::Color32{255, 255, 255, 128});
    engine::RenderTexture canvas(size, size);
    engine::RenderTexture peel(512, 512);
    engine::Material mask(engine::Graphics::kAlphaMaskShader);
    mask.SetTexture("_Alpha", &picture);
    engine::Material inverted(engine::Graphics::kAlphaMaskInvertedShader);
    inverted.SetTexture("_Alpha", &picture);
    for (auto _ : state) {
        engine::Graphics::Blit(paint, canvas, &mask);
        engine::Graphics::Blit(paint, peel, &inverted);
    }
    benchmark::DoNotOptimize(canvas.data());
}
BENCHMARK(BurnInBlits)->Arg(1024);

// A whole layer change as the paint stage does it on Confirm: the layer's
// paint burnt into the canvas and the peeling paper, and at the
// end of the frame the layer mask and the paper cleared from a one-texel picture.
void LayerChange(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    PaintableTexture layer(512);
    layer.Activate();
    layer.Reset(engine::Color(0.8f, 0.2f, 0.3f, 0.9f));
    engine::Texture2D picture(size, size);
    picture.Fill(engine::Color32{255, 255, 255, 128});
    engine::RenderTexture canvas(size, size);
    engine::RenderTexture peel(512, 512);
    engine::Texture2D clear(1, 1);
    clear.Fill(engine::Color32{0, 0, 0, 0});
    engine::Material mask(engine::Graphics::kAlphaMaskShader);
    mask.SetTexture("_Alpha", &picture);
    engine::Material inverted(engine::Graphics::kAlphaMaskInvertedShader);
    inverted.SetTexture("_Alpha", &picture);
    for (auto _ : state) {
        engine::Graphics::Blit(*layer.current(), canvas, &mask);
        engine::Graphics::Blit(*layer.current(), peel, &inverted);
        engine::Graphics::Blit(clear, *layer.current());
        engine::Graphics::Blit(clear, peel);
    }
    benchmark::DoNotOptimize(canvas.data());
    // Seconds per layer change over the 2 ms budget (the library divides the
    // measured time by iterations * 0.002; it prints the ratio with an "s").
    state.counters["vs_budget"] =
        benchmark::Counter(0.002, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(LayerChange)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace
