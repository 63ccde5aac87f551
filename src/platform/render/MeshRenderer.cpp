/*
 * Picks a sub-mesh's material by clamping to the last one: with two materials, sub-mesh 5 gets
 * material 1.
 */
#include "platform/render/MeshRenderer.h"

namespace engine {

Material* MeshRenderer::MaterialForSubMesh(int subMesh) const {
    const auto& mats = sharedMaterials();
    if (mats.empty() || subMesh < 0) return nullptr;
    const std::size_t i = static_cast<std::size_t>(subMesh) < mats.size() ? static_cast<std::size_t>(subMesh) : mats.size() - 1;
    return mats[i].get();
}

}  // namespace engine
