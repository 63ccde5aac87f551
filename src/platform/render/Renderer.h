#pragma once
// Base of everything drawn in the world: a list of materials (one per sub-mesh)
// and the sorting the backend uses. Visible while the component is enabled
// and its object is active.
//
// material() follows the usual engine habit: the first call swaps the shared
// material for a private copy, so a stage can tint its own renderer without
// touching the asset every other renderer shares.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace engine {

class Renderer : public Component {
public:
    ~Renderer() override = default;

    // Slot 0; may be null.
    Material* sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    // Private copy of slot 0, made on first use (a default material when the slot is empty).
    Material* material();
    // Private copies of every slot.
    std::vector<Material*> materials();

    int sortingLayer() const { return sortingLayer_; }
    void SetSortingLayer(int layer) { sortingLayer_ = layer; }
    // Higher draws later (on top) within a layer.
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    bool castShadows() const { return castShadows_; }
    void SetCastShadows(bool on) { castShadows_ = on; }
    bool receiveShadows() const { return receiveShadows_; }
    void SetReceiveShadows(bool on) { receiveShadows_ = on; }

    // Enabled and on an active object.
    bool isVisible() const { return isActiveAndEnabled(); }

private:
    Material* Instance(std::size_t slot);

    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> instanced_;  // per slot: already a private copy
    int sortingLayer_ = 0;
    int sortingOrder_ = 0;
    bool castShadows_ = true;
    bool receiveShadows_ = true;
};

}  // namespace engine
