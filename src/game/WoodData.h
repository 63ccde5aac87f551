#pragma once
#include <memory>

#include "game/CustomizableData.h"

namespace engine {
class Material;
class Texture2D;
}  // namespace engine

class WoodData : public CustomizableData {
public:
    std::shared_ptr<engine::Material> material;          // the blank's wooden surfaces
    std::shared_ptr<engine::Texture2D> treeBarkTexture;  // shown under the scrape layer ("_Background")
};
