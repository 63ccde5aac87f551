#pragma once
#include <memory>

#include "game/CustomizableData.h"
#include "game/LazyTexture.h"

namespace engine {
class Material;
}  // namespace engine

class WoodData : public CustomizableData {
public:
    std::shared_ptr<engine::Material> material;          // the blank's wooden surfaces
    LazyTexture treeBarkTexture;  // shown under the scrape layer ("_Background"); drawn when first asked for
};
