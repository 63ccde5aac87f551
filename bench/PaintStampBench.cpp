// The paint stage's spray: one stamp of the default brush at the default
// radius (PaintBrushRadius 18 -> 0.18) and opacity (PaintBrushPressure 70),
// and the burn-in blits done once per confirmed layer.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/paint/DecalPainter.h"
#include "platform/paint/PaintableTexture.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"

namespace {

using engine::DecalPainter;
using engine::PaintableTexture;
using engine::Vec2;
using engine::Vec3;

void PaintStamp(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    PaintableTexture stencil(size);
    stencil.Activate();
    DecalPainter painter;
    painter.SetRadius(0.18f);
    painter.SetOpacity(0.7f);
    painter.SetColor(engine::Color(0.9f, 0.2f, 0.3f, 1.0f));
    const engine::Quat down = DecalPainter::OrientationFromNormal(Vec3(0, 1, 0));
    long i = 0;
    for (auto _ : state) {
        const float t = static_cast<float>(i++) * 0.017f;
        painter.Stamp(stencil, Vec2(0.5f + 0.3f * std::cos(t), 0.5f + 0.3f * std::sin(t)), down, 1.0f);
    }
    benchmark::DoNotOptimize(stencil.current()->data());
}
BENCHMARK(PaintStamp)->Arg(512)->Arg(1024);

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

}  // namespace
