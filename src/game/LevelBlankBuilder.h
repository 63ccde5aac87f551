#pragma once
// Builds the wooden blank of a level from its vector data: the shape (top,
// sides, underside), the border around it that the laser cuts away, the
// printed cutting line, the cut path (a closed spline along the outline), the
// border's rigid body (held until the cut), the finishing lines drawn over the
// painted piece and the signature point. The meshes are made once per level and shared by every
// blank built from it.
#include "game/LevelData.h"
#include "platform/core/Prefab.h"
#include "platform/math/MathTypes.h"

class LevelBlankBuilder {
public:
    // Name of the material slot the layer picture goes in on the last layer.
    static constexpr const char* kLastLayerShader = "Unlit/Transparent";
    // The finishing lines over the painted piece: their picture's size, their
    // width as a share of the blank's larger side, and their colour (dark, and
    // light enough that the paint under them shows).
    static constexpr int kLastLayerSize = 256;
    static constexpr float kLastLayerLineWidth = 0.008f;
    static constexpr engine::Color kLastLayerLine{0.12f, 0.08f, 0.05f, 0.55f};

    // The template for level.levelAssetTemplate; false (logged) when the
    // outline cannot be triangulated.
    static bool MakeTemplate(LevelData& level);
};
