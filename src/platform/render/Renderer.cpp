/*
 * Keeps two parallel lists in step: the materials, and a flag per slot telling whether that slot
 * already holds a private copy. The setters put in shared materials and clear the flags, so the
 * next private access through Instance copies again.
 */
#include "platform/render/Renderer.h"

namespace engine {

Material* Renderer::sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0].get(); }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        instanced_.push_back(false);
    } else {
        materials_[0] = std::move(material);
        instanced_[0] = false;
    }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    instanced_.assign(materials_.size(), false);
}

// The slot owns the returned material, so the pointer may dangle once a setter replaces it. A slot
// past the end grows both lists.
Material* Renderer::Instance(std::size_t slot) {
    if (slot >= materials_.size()) {
        materials_.resize(slot + 1);
        instanced_.resize(slot + 1, false);
    }
    if (!instanced_[slot]) {
        materials_[slot] = materials_[slot] ? std::make_shared<Material>(*materials_[slot]) : std::make_shared<Material>();
        instanced_[slot] = true;
    }
    return materials_[slot].get();
}

Material* Renderer::material() { return Instance(0); }

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    for (std::size_t i = 0; i < materials_.size(); ++i) out.push_back(Instance(i));
    return out;
}

}  // namespace engine
