/*
 * Casts rays against triangles held either in its own arrays or in a shared mesh. Each setter
 * empties the other source, so mesh_ alone decides which one the accessors read. RefreshCache runs
 * before a cast and rebuilds the box, and the index list of a shared mesh, once the setters or a
 * new mesh version have made them stale. The cast then tries the box first and the triangles one
 * by one, keeping the nearest hit.
 */
#include "platform/physics/MeshCollider.h"

#include <cmath>

#include "platform/render/Mesh.h"

namespace engine {

MeshCollider::~MeshCollider() = default;

void MeshCollider::SetGeometry(std::vector<Vec3> vertices, std::vector<std::uint32_t> triangles,
                               std::vector<Vec2> uvs) {
    mesh_.reset();
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    uvs_ = std::move(uvs);
    cacheValid_ = false;
}

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    vertices_.clear();
    triangles_.clear();
    uvs_.clear();
    mesh_ = std::move(mesh);
    // The version check alone would not do: the new mesh may carry the same version number as the
    // old one.
    cacheValid_ = false;
}

const std::vector<Vec3>& MeshCollider::vertices() const { return mesh_ ? mesh_->vertices() : vertices_; }

const std::vector<std::uint32_t>& MeshCollider::triangles() const {
    if (!mesh_) return triangles_;
    // The returned reference is to the cached list, which a later refresh rewrites after the mesh
    // has changed.
    RefreshCache();
    return meshTriangles_;
}

const std::vector<Vec2>& MeshCollider::uvs() const { return mesh_ ? mesh_->uv() : uvs_; }

void MeshCollider::RefreshCache() const {
    // Plain arrays change only through SetGeometry, which clears cacheValid_, so a constant 0
    // serves as their version.
    std::uint64_t version = mesh_ ? mesh_->version() : 0;
    if (cacheValid_ && version == cachedVersion_) return;
    if (mesh_) meshTriangles_ = mesh_->AllTriangles();
    const auto& verts = vertices();
    Bounds b;
    if (!verts.empty()) {
        // Seeded with a point at the first vertex, so nothing but the vertices shapes the box.
        b = Bounds(verts[0], Vec3(0.0f));
        for (const Vec3& v : verts) b.Encapsulate(v);
    }
    bounds_ = b;
    cachedVersion_ = version;
    cacheValid_ = true;
}

Bounds MeshCollider::localBounds() const {
    RefreshCache();
    return bounds_;
}

std::optional<Collider::LocalHit> MeshCollider::RaycastLocal(const Vec3& o, const Vec3& d, float maxT) const {
    RefreshCache();
    const auto& verts = vertices();
    const auto& tris = triangles();
    const auto& uv = uvs();
    if (verts.empty() || tris.size() < 3) return std::nullopt;
    // Quick reject on the box (slightly grown so flat meshes still pass).
    Bounds box = bounds_;
    box.Expand(1e-4f);
    // Only whether the box is met matters here; the range is checked per triangle.
    auto boxT = box.IntersectRay(Ray(o, d));
    if (!boxT) return std::nullopt;

    bool found = false;
    LocalHit best;
    // Starting at maxT lets one comparison serve as both range limit and nearest-so-far test.
    best.t = maxT;
    const std::size_t count = verts.size();
    const bool hasUv = uv.size() == count;
    constexpr float kEdge = 1e-5f;  // rays aimed exactly at a shared edge or corner still land
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        std::uint32_t i0 = tris[i], i1 = tris[i + 1], i2 = tris[i + 2];
        if (i0 >= count || i1 >= count || i2 >= count) continue;
        const Vec3& a = verts[i0];
        Vec3 e1 = verts[i1] - a;
        Vec3 e2 = verts[i2] - a;
        // Möller-Trumbore: solve o + t d = a + u e1 + v e2.
        Vec3 p = glm::cross(d, e2);
        // The sign of det tells which side the ray comes from. Only its size is tested, so both
        // faces can be hit.
        float det = glm::dot(e1, p);
        if (std::fabs(det) < 1e-20f) continue;  // ray parallel to the triangle, or a sliver
        float inv = 1.0f / det;
        Vec3 s = o - a;
        float u = glm::dot(s, p) * inv;
        if (u < -kEdge || u > 1.0f + kEdge) continue;
        Vec3 q = glm::cross(s, e1);
        float v = glm::dot(d, q) * inv;
        if (v < -kEdge || u + v > 1.0f + kEdge) continue;
        float t = glm::dot(e2, q) * inv;
        // A first hit exactly at maxT counts, while later ties lose to the earlier triangle. With
        // maxT = 5 and triangles at 5, 5 and 3, the first is taken, the second skipped and the
        // third replaces it.
        if (t < 0.0f || t > best.t || (found && t == best.t)) continue;
        found = true;
        best.t = t;
        best.normal = glm::cross(e1, e2);
        best.triangleIndex = static_cast<int>(i / 3);
        // Weights of corners i0, i1, i2, summing to 1: u = 0.25, v = 0.5 gives (0.25, 0.25, 0.5).
        // The edge tolerance can leave one slightly below 0.
        best.barycentric = Vec3(1.0f - u - v, u, v);
        best.uv = hasUv ? uv[i0] * best.barycentric.x + uv[i1] * best.barycentric.y + uv[i2] * best.barycentric.z
                        : Vec2(0.0f);
    }
    if (!found) return std::nullopt;
    return best;
}

}  // namespace engine
