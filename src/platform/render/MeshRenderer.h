#pragma once
// Draws a mesh with its materials (material i for sub-mesh i; the last one
// repeats when there are more sub-meshes than materials). The mesh is shared:
// several renderers may show the same one.
#include <memory>

#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Mesh> mesh) : mesh_(std::move(mesh)) {}

    // May be null (nothing drawn).
    Mesh* mesh() const { return mesh_.get(); }
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

    // The material drawn for a sub-mesh; null when there is none.
    Material* MaterialForSubMesh(int subMesh) const;

private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
