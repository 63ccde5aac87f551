#pragma once
// Triangle geometry on the CPU. The GL backend re-uploads when version() moves.
// Index lists are per sub-mesh (one material each); most meshes have one.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Bounds.h"
#include "platform/math/MathTypes.h"

namespace engine {

class Mesh : public Object {
public:
    explicit Mesh(std::string name = {});
    ~Mesh() override;
    // Meshes alive now, over every thread.
    static long long LiveCount();

    const std::vector<Vec3>& vertices() const { return vertices_; }
    void SetVertices(std::vector<Vec3> v) { vertices_ = std::move(v); ++version_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    void SetNormals(std::vector<Vec3> n) { normals_ = std::move(n); ++version_; }
    const std::vector<Vec2>& uv() const { return uv_; }
    void SetUVs(std::vector<Vec2> uv) { uv_ = std::move(uv); ++version_; }
    const std::vector<Color>& colors() const { return colors_; }
    void SetColors(std::vector<Color> c) { colors_ = std::move(c); ++version_; }

    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    // Grows with empty index lists or drops the last ones; at least 1.
    void SetSubMeshCount(int count);
    // Three indices per triangle into vertices(). A sub-mesh beyond the count grows it.
    void SetTriangles(std::vector<std::uint32_t> indices, int subMesh = 0);
    // Empty for an unknown sub-mesh.
    const std::vector<std::uint32_t>& GetTriangles(int subMesh = 0) const;
    // Every sub-mesh's indices, in order.
    std::vector<std::uint32_t> AllTriangles() const;

    // From the vertices, in the mesh's own space; an empty mesh has a zero box at the origin.
    void RecalculateBounds();
    // Area-weighted face normals averaged per vertex.
    void RecalculateNormals();
    const Bounds& bounds() const { return bounds_; }
    void SetBounds(const Bounds& b) { bounds_ = b; }

    // Drops all geometry (keeps the name).
    void Clear();

    // False when an index points past the vertices or a list is not a multiple
    // of three; the backend refuses to upload such a mesh.
    bool IsValid() const;

    std::uint64_t version() const { return version_; }

private:
    std::vector<Vec3> vertices_;
    std::vector<Vec3> normals_;
    std::vector<Vec2> uv_;
    std::vector<Color> colors_;
    std::vector<std::vector<std::uint32_t>> subMeshes_{1};
    Bounds bounds_;
    std::uint64_t version_ = 1;
};

}  // namespace engine
