/*
 * Keeps triangles as per-submesh index lists over one shared vertex array, and derives bounds and
 * normals from them. Index lists are stored unchecked: RecalculateNormals skips triangles that
 * point past the vertices, and IsValid rejects them. Setting triangles leaves the normals as they
 * were, so RecalculateNormals has to run afterwards.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <atomic>

namespace engine {
namespace {
std::atomic<long long> g_live{0};
}  // namespace

Mesh::Mesh(std::string name) : Object(std::move(name)) { ++g_live; }
Mesh::~Mesh() { --g_live; }
long long Mesh::LiveCount() { return g_live; }

void Mesh::SetSubMeshCount(int count) {
    // Keeps at least one list; shrinking drops the last ones with their indices.
    subMeshes_.resize(static_cast<std::size_t>(std::max(1, count)));
    ++version_;
}

void Mesh::SetTriangles(std::vector<std::uint32_t> indices, int subMesh) {
    if (subMesh < 0) return;
    // Grows to fit: subMesh 2 on a mesh with one list makes three, leaving list 1 empty.
    if (subMesh >= subMeshCount()) subMeshes_.resize(static_cast<std::size_t>(subMesh) + 1);
    subMeshes_[static_cast<std::size_t>(subMesh)] = std::move(indices);
    ++version_;
}

const std::vector<std::uint32_t>& Mesh::GetTriangles(int subMesh) const {
    // Static, so the returned reference outlives the call.
    static const std::vector<std::uint32_t> kEmpty;
    if (subMesh < 0 || subMesh >= subMeshCount()) return kEmpty;
    return subMeshes_[static_cast<std::size_t>(subMesh)];
}

std::vector<std::uint32_t> Mesh::AllTriangles() const {
    std::vector<std::uint32_t> out;
    for (const auto& s : subMeshes_) out.insert(out.end(), s.begin(), s.end());
    return out;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    Vec3 lo = vertices_[0];
    Vec3 hi = vertices_[0];
    for (const Vec3& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    // One sum per vertex across all submeshes, so shading stays smooth where they share vertices.
    std::vector<Vec3> n(vertices_.size(), Vec3(0.0f));
    for (const auto& s : subMeshes_) {
        for (std::size_t i = 0; i + 2 < s.size(); i += 3) {
            const std::uint32_t a = s[i], b = s[i + 1], c = s[i + 2];
            if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
            // Unnormalised cross product: its length is twice the area, which weights the average.
            const Vec3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            n[a] += face;
            n[b] += face;
            n[c] += face;
        }
    }
    for (Vec3& v : n) {
        const float len = glm::length(v);
        // Unused vertices and sums that cancel out have no direction; they get +Y instead of a
        // division by zero.
        v = len > 1e-12f ? v / len : Vec3(0, 1, 0);
    }
    normals_ = std::move(n);
    ++version_;
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    subMeshes_.assign(1, {});
    bounds_ = {};
    ++version_;
}

bool Mesh::IsValid() const {
    const std::size_t n = vertices_.size();
    // An empty attribute array counts as absent; otherwise it needs one entry per vertex.
    if (!normals_.empty() && normals_.size() != n) return false;
    if (!uv_.empty() && uv_.size() != n) return false;
    if (!colors_.empty() && colors_.size() != n) return false;
    for (const auto& s : subMeshes_) {
        // Seven indices fail here, though RecalculateNormals would use six and ignore the last.
        if (s.size() % 3 != 0) return false;
        for (std::uint32_t i : s)
            if (i >= n) return false;
    }
    return true;
}

}  // namespace engine
