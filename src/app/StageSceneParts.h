#pragma once
// The scene objects the craft stages work with, built in code the way an
// editor scene would hold them: the bark layer and the scraper, the laser
// head, cutting point, push button and burnt-line template, the paint
// stencils, spray effects and brush, the signature arm, the finish platform
// with its effects and sunbursts, the glide surface, and the game analytics
// facade. The stage controllers must already be in the scene (asleep); this
// wires their references. Parts that start hidden stay asleep until shown.
#include "app/GameScene.h"

#include <memory>

namespace engine {
class Scene;
class Texture2D;
}

class StageSceneParts {
public:
    // Engine render layers of the surfaces the stages cast rays at.
    static constexpr int kScrapeLayer = 9;   // the bark
    static constexpr int kGlideLayer = 10;   // what the tools glide over off the piece
    static constexpr int kPaintLayer = 11;   // the paint stencil
    static constexpr int kScrapeMaskSize = 256;   // pixels of the square bark mask
    static constexpr int kStencilMaskSize = 512;  // pixels of the square stencil mask

    static void Build(engine::Scene& scene, const GameServices& services);
    // Paper grain for the peeling paper: faint noise around white, made once per
    // scene from the random source (so from the run's seed).
    static std::shared_ptr<engine::Texture2D> PaperGrain();
};

// The one call the game scene builder makes, after the stage controllers exist.
inline void BuildStageSceneParts(engine::Scene& scene, const GameServices& services) {
    StageSceneParts::Build(scene, services);
}
