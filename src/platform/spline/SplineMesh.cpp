/*
 * Turns a stretch of a path into a flat strip of triangles and hands it to an optional render
 * mesh. The setters store a new value, mark the strip stale and call Refresh, which also runs in
 * LateUpdate to notice movement of the path or of this object. Refresh records what it is about to
 * build from, then Rebuild samples the path in world space and converts the result with that
 * recorded matrix.
 */
#include "platform/spline/SplineMesh.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/Mesh.h"

namespace engine {

SplineMesh::SplineMesh() = default;
SplineMesh::~SplineMesh() = default;

void SplineMesh::SetSpline(SplinePath* path) {
    spline_ = path;
    dirty_ = true;
    Refresh();
}

void SplineMesh::SetSize(float width) {
    // A negative width becomes 0, and so does NaN, because std::max keeps its first argument when
    // the comparison fails.
    width = std::max(0.0f, width);
    if (width == size_) return;
    size_ = width;
    dirty_ = true;
    Refresh();
}

void SplineMesh::SetTextureScale(const Vec2& scale) {
    if (scale == textureScale_) return;
    textureScale_ = scale;
    dirty_ = true;
    Refresh();
}

void SplineMesh::SetClipRange(float from, float to) {
    from = Mathf::Clamp01(from);
    to = Mathf::Clamp01(to);
    if (from == clipFrom_ && to == clipTo_) return;
    clipFrom_ = from;
    clipTo_ = to;
    dirty_ = true;
    Refresh();
}

void SplineMesh::SetTargetMesh(std::shared_ptr<Mesh> mesh) {
    targetMesh_ = std::move(mesh);
    dirty_ = true;
    Refresh();
}

void SplineMesh::LateUpdate() { Refresh(); }

void SplineMesh::Refresh() {
    SplinePath* path = spline_.get();
    Mat4 own = gameObject() ? transform().localToWorldMatrix() : Mat4(1.0f);
    // Asking for the version makes the path refresh itself first, so a moved path shows up here as
    // a new number.
    std::uint64_t pathVersion = path ? path->version() : 0;
    if (!dirty_ && path == builtFor_ && pathVersion == builtPathVersion_ && own == builtMatrix_) return;
    builtFor_ = path;
    builtPathVersion_ = pathVersion;
    builtMatrix_ = own;
    dirty_ = false;
    Rebuild();
}

void SplineMesh::Rebuild() {
    vertices_.clear();
    normals_.clear();
    uvs_.clear();
    indices_.clear();
    SplinePath* path = spline_.get();
    std::vector<SplineSample> samples;
    if (path) samples = path->SampleRange(clipFrom_, clipTo_);
    if (samples.size() >= 2) {
        Mat4 toLocal = glm::inverse(builtMatrix_);
        // Normals need the inverse transpose of the matrix that moves points. Points use the
        // inverse of builtMatrix_, so the two inversions cancel and leave its plain transpose.
        glm::mat3 normalToLocal = glm::transpose(glm::mat3(builtMatrix_));
        float half = size_ * 0.5f;
        for (const SplineSample& s : samples) {
            Vec3 side = glm::cross(s.normal, s.tangent);
            float len = glm::length(side);
            side = len > 1e-12f ? side / len : Vec3(1.0f, 0.0f, 0.0f);
            // The offset is made in world space, before toLocal, so this object's scale does not
            // change the ribbon's width.
            Vec3 left = s.position - side * half;
            Vec3 right = s.position + side * half;
            vertices_.push_back(Vec3(toLocal * Vec4(left, 1.0f)));
            vertices_.push_back(Vec3(toLocal * Vec4(right, 1.0f)));
            Vec3 n = normalToLocal * s.normal;
            float nl = glm::length(n);
            n = nl > 1e-12f ? n / nl : Vec3(0.0f, 1.0f, 0.0f);
            normals_.push_back(n);
            normals_.push_back(n);
            float v = s.distance * textureScale_.y;
            uvs_.emplace_back(0.0f, v);
            uvs_.emplace_back(textureScale_.x, v);
        }
        for (std::uint32_t k = 0; k + 1 < samples.size(); ++k) {
            // Steps share their vertices: step 0 uses 0, 2, 1 and 1, 2, 3, and step 1 starts at
            // vertex 2.
            std::uint32_t l0 = 2 * k, r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
            indices_.insert(indices_.end(), {l0, l1, r0, r0, l1, r1});
        }
    }
    ++version_;
    // Empty arrays are passed on too, so the mesh loses its old ribbon when the path or clip range
    // goes away.
    if (targetMesh_) {
        targetMesh_->Clear();
        targetMesh_->SetVertices(vertices_);
        targetMesh_->SetNormals(normals_);
        targetMesh_->SetUVs(uvs_);
        targetMesh_->SetTriangles(indices_);
        targetMesh_->RecalculateBounds();
    }
}

}  // namespace engine
