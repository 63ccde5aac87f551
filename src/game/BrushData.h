#pragma once
#include <memory>

#include "game/CustomizableData.h"

namespace engine {
class Texture2D;
}

class BrushData : public CustomizableData {
public:
    std::shared_ptr<engine::Texture2D> texture;  // the paint stamp
    float reduceColorAmount = 0.0f;  // fraction of a full colour used per second of spraying
};
