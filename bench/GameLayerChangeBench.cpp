// A confirmed layer in the paint stage, with the pictures of a real level of
// content/: the layer's paint (the stencil's mask, StageSceneParts::kStencilMaskSize)
// burnt into the piece's canvas (the size of the level's wood picture) through
// the layer's own picture, and into the peeling paper
// (PaintManager::kAnimatedLayerSize) through the same picture inverted, tinted
// by the paper's grain. The sizes differ, so every input but the paint is
// sampled: what the game does on Confirm.
//
// Judged by: LayerChange's vs_1ms, the time of one layer change over 1 ms.
// The arguments pick the level (its index among the general levels) and layer.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/StageSceneParts.h"
#include "game/GameContent.h"
#include "platform/core/Random.h"
#include "platform/paint/DecalPainter.h"
#include "platform/paint/PaintableTexture.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "stages/PaintManager.h"

namespace {

struct Level {
    engine::Texture* wood = nullptr;       // the piece's picture: the canvas takes its size
    engine::Texture2D* picture = nullptr;  // the layer's picture: the mask
    std::shared_ptr<engine::Texture2D> grain;
    bool ok = false;
};

Level Pick(int levelIndex, int layerIndex) {
    Level l;
    const GameContent& content = GameContent::Shared();
    if (levelIndex >= static_cast<int>(content.generalLevels.size()) || content.woods.empty()) return l;
    const LevelData& level = content.generalLevels[static_cast<std::size_t>(levelIndex)];
    if (layerIndex >= static_cast<int>(level.layerDatas.size())) return l;
    l.picture = level.layerDatas[static_cast<std::size_t>(layerIndex)].texture.get();
    const WoodData& wood = content.woods.front();
    l.wood = wood.material ? wood.material->mainTexture() : nullptr;
    engine::Random::InitState(1);
    l.grain = StageSceneParts::PaperGrain();
    l.ok = l.picture && l.wood;
    return l;
}

void LayerChange(benchmark::State& state) {
    const Level level = Pick(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!level.ok) {
        state.SkipWithError("no such level or layer in content/");
        return;
    }
    // The layer as sprayed: a few strokes of the default brush across it.
    engine::PaintableTexture painted(StageSceneParts::kStencilMaskSize);
    painted.Activate();
    engine::DecalPainter painter;
    painter.SetRadius(0.18f);
    painter.SetOpacity(0.7f);
    painter.SetColor(engine::Color(0.9f, 0.2f, 0.3f, 1.0f));
    const engine::Quat down = engine::DecalPainter::OrientationFromNormal(engine::Vec3(0, 1, 0));
    for (float v = 0.1f; v < 0.95f; v += 0.05f)
        for (float u = 0.1f; u < 0.95f; u += 0.05f) painter.Stamp(painted, engine::Vec2(u, v), down);
    engine::RenderTexture canvas(level.wood->width(), level.wood->height());
    engine::Graphics::Blit(*level.wood, canvas);
    engine::RenderTexture peel(PaintManager::kAnimatedLayerSize, PaintManager::kAnimatedLayerSize);
    engine::Material mask(engine::Graphics::kAlphaMaskShader);
    mask.SetTexture("_Alpha", level.picture);
    engine::Material inverted(engine::Graphics::kAlphaMaskInvertedShader);
    inverted.SetTexture("_Alpha", level.picture);
    inverted.SetTexture("_DetailMap", level.grain.get());
    inverted.SetColor("_Color", engine::Color(1, 1, 1, 1));
    for (auto _ : state) PaintManager::BurnIn(*painted.current(), &canvas, &peel, mask, inverted);
    benchmark::DoNotOptimize(canvas.data());
    benchmark::DoNotOptimize(peel.data());
    state.SetLabel("canvas " + std::to_string(canvas.width()) + ", mask " + std::to_string(level.picture->width()) +
                   ", grain " + std::to_string(level.grain->width()) + ", paint " +
                   std::to_string(painted.current()->width()) + ", peel " + std::to_string(peel.width()));
    state.counters["vs_1ms"] =
        benchmark::Counter(0.001, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(LayerChange)->Args({0, 0})->Args({5, 1})->Unit(benchmark::kMillisecond);

}  // namespace
