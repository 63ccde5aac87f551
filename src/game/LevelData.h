#pragma once
// One authored level: its id, the blank that is built for it, its paint
// layers, the picture a customer shows when it is ordered, and the vector
// data everything is drawn from. 1000 and above marks a premium level.
#include <memory>
#include <string>
#include <vector>

#include "game/LazyTexture.h"
#include "game/LevelLayerData.h"
#include "platform/core/Prefab.h"
#include "platform/math/MathTypes.h"

namespace engine {
class Texture2D;
}

class LevelData {
public:
    static constexpr int kPremiumIdStart = 1000;

    int levelId = 0;
    std::string name;
    engine::Prefab levelAssetTemplate;         // builds the blank (a LevelAsset) under a parent
    std::vector<LevelLayerData> layerDatas;    // in painting order
    std::string orderImg;                      // name of the order picture
    LazyTexture orderImgTexture;               // drawn when first asked for

    // Authored shape, in board units (the blank spans blankSize, centred on 0).
    std::vector<engine::Vec2> outline;         // closed; also the cut path
    engine::Vec2 signaturePoint{0.0f, 0.0f};
    engine::Vec3 blankSize{1.0f, 1.0f, 0.2f};  // width, height, thickness
    engine::Color orderBackground{1, 1, 1, 1};
    std::vector<engine::Color> orderLayerColors;  // the colours the customer asks for, one per layer

    bool IsPremium() const { return levelId >= kPremiumIdStart; }
};
