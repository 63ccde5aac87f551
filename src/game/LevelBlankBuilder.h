#pragma once
// Builds the wooden blank of a level from its vector data: the shape (top,
// sides, underside), the border around it that the laser cuts away, the
// printed cutting line, the cut path (a closed spline along the outline), the
// border's rigid body (held until the cut), the final painted layer and the
// signature point. The meshes are made once per level and shared by every
// blank built from it.
#include "game/LevelData.h"
#include "platform/core/Prefab.h"

class LevelBlankBuilder {
public:
    // Name of the material slot the layer picture goes in on the last layer.
    static constexpr const char* kLastLayerShader = "Unlit/Transparent";

    // The template for level.levelAssetTemplate; false (logged) when the
    // outline cannot be triangulated.
    static bool MakeTemplate(LevelData& level);
};
