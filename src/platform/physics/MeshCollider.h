#pragma once
// A triangle mesh in its object's space: the shapes of a level, whose hits
// must report the texture coordinate under the ray so the paint lands on the
// right pixel. Triangles are hit from either side.
//
// Geometry comes either as plain arrays (SetGeometry) or from a shared render
// mesh (SetSharedMesh), read as it stands at each cast so an edited mesh needs
// no second upload here.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/Collider.h"

namespace engine {

class Mesh;

class MeshCollider : public Collider {
public:
    MeshCollider() = default;
    ~MeshCollider() override;

    // Three indices per triangle; uvs may be empty (hits then read (0, 0)) or
    // hold one entry per vertex. Triangles with an index past the vertices are skipped.
    void SetGeometry(std::vector<Vec3> vertices, std::vector<std::uint32_t> triangles, std::vector<Vec2> uvs = {});
    // Takes the place of any plain geometry; null clears it.
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    Mesh* sharedMesh() const { return mesh_.get(); }

    const std::vector<Vec3>& vertices() const;
    const std::vector<std::uint32_t>& triangles() const;
    const std::vector<Vec2>& uvs() const;

protected:
    std::optional<LocalHit> RaycastLocal(const Vec3& origin, const Vec3& direction, float maxT) const override;
    Bounds localBounds() const override;

private:
    void RefreshCache() const;

    std::vector<Vec3> vertices_;
    std::vector<std::uint32_t> triangles_;
    std::vector<Vec2> uvs_;
    std::shared_ptr<Mesh> mesh_;
    // Cached for the shared mesh: its flattened index list and the box around it.
    mutable std::vector<std::uint32_t> meshTriangles_;
    mutable Bounds bounds_;
    mutable std::uint64_t cachedVersion_ = 0;
    mutable bool cacheValid_ = false;
};

}  // namespace engine
