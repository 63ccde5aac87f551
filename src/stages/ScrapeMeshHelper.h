#pragma once
// The layered shaving mesh under the bark: flat squares stacked downwards so
// the scraped mask shows as a thin curl of wood.
#include <memory>

#include "platform/math/MathTypes.h"

namespace engine {
class Mesh;
}

class ScrapeMeshHelper {
public:
    // layerCount squares of size.x by size.y in the XZ plane, centred on the
    // origin; square k at height -k * depth / (layerCount - 1) (all at 0 for one layer).
    static std::shared_ptr<engine::Mesh> CreateScrapeMesh(engine::Vec2 size, int layerCount, float depth);
};
