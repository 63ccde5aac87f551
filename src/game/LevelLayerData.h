#pragma once
// One paint layer of a level: where it is painted (polygons in board units,
// filled even-odd) and the picture the paint panel shows for it.
#include <memory>
#include <string>
#include <vector>

#include "game/LazyTexture.h"
#include "platform/math/MathTypes.h"

class LevelLayerData {
public:
    std::string name;
    std::vector<std::vector<engine::Vec2>> regions;  // each a closed polygon
    int defaultPaletteIndex = 0;  // the colour the layer is shown in until painted
    int defaultColorIndex = 0;
    engine::Color defaultColor;   // that colour, resolved at load

    std::string sprite;                          // name of the layer's picture
    LazyTexture texture;                         // its pixels, drawn when first asked for
};
