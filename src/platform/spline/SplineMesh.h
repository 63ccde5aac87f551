#pragma once
// A flat ribbon laid along a path, built only over its clip range: the printed
// cutting line grows from clip [0, 0] to [0, 1] as it is printed.
//
// The arrays are in this object's local space, ready for a renderer: two
// vertices per path sample (left edge, right edge), two clockwise triangles
// per step (front face toward the path's normal). u runs 0..textureScale.x
// across the ribbon; v is the distance from the path's start in world units
// times textureScale.y, so the pattern stays put while the clip grows.
//
// The ribbon is rebuilt only when something it depends on changes: the clip
// range, size or texture scale, the path, or either transform.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/MathTypes.h"
#include "platform/spline/SplinePath.h"

namespace engine {

class Mesh;

class SplineMesh : public Component {
public:
    SplineMesh();
    ~SplineMesh() override;

    // May die first; the ribbon is then empty.
    SplinePath* spline() const { return spline_.get(); }
    void SetSpline(SplinePath* path);

    // Ribbon width in world units.
    float size() const { return size_; }
    void SetSize(float width);
    const Vec2& textureScale() const { return textureScale_; }
    void SetTextureScale(const Vec2& scale);

    // Shares of the path's length, each within 0..1; nothing is built unless from < to.
    float clipFrom() const { return clipFrom_; }
    float clipTo() const { return clipTo_; }
    void SetClipRange(float from, float to);
    void SetClipFrom(float from) { SetClipRange(from, clipTo_); }
    void SetClipTo(float to) { SetClipRange(clipFrom_, to); }

    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    const std::vector<Vec2>& uvs() const { return uvs_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    // Moves with every rebuild.
    std::uint64_t version() const { return version_; }

    // A render mesh to keep filled with the ribbon (may be null).
    void SetTargetMesh(std::shared_ptr<Mesh> mesh);
    const std::shared_ptr<Mesh>& targetMesh() const { return targetMesh_; }

    // Rebuilds at once if anything changed.
    void Refresh();
    void LateUpdate() override;

private:
    void Rebuild();

    WeakRef<SplinePath> spline_;
    SplinePath* builtFor_ = nullptr;    // the path the arrays were built from
    std::uint64_t builtPathVersion_ = 0;
    Mat4 builtMatrix_{1.0f};
    bool dirty_ = true;

    float size_ = 1.0f;
    Vec2 textureScale_{1.0f, 1.0f};
    float clipFrom_ = 0.0f;
    float clipTo_ = 1.0f;

    std::vector<Vec3> vertices_;
    std::vector<Vec3> normals_;
    std::vector<Vec2> uvs_;
    std::vector<std::uint32_t> indices_;
    std::uint64_t version_ = 0;
    std::shared_ptr<Mesh> targetMesh_;
};

}  // namespace engine
