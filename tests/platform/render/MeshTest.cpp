#include <gtest/gtest.h>

#include "platform/render/Mesh.h"
#include "platform/render/MeshShapes.h"

using engine::Mesh;
using engine::Vec2;
using engine::Vec3;

TEST(MeshTest, BoundsAndNormalsFollowTheGeometry) {
    // Two stacked squares in the XZ plane, the shape the shaving mesh is made of.
    Mesh m("layers");
    std::vector<Vec3> v;
    std::vector<std::uint32_t> idx;
    for (int k = 0; k < 2; ++k) {
        const float h = -0.03f * k;
        const auto base = static_cast<std::uint32_t>(v.size());
        v.insert(v.end(), {{-0.5f, h, 0.5f}, {0.5f, h, 0.5f}, {-0.5f, h, -0.5f}, {0.5f, h, -0.5f}});
        idx.insert(idx.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
    }
    const auto v0 = m.version();
    m.SetVertices(v);
    m.SetUVs({{0, 1}, {1, 1}, {0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 0}});
    m.SetTriangles(idx);
    EXPECT_GT(m.version(), v0);
    m.RecalculateBounds();
    EXPECT_EQ(m.bounds().min(), Vec3(-0.5f, -0.03f, -0.5f));
    EXPECT_EQ(m.bounds().max(), Vec3(0.5f, 0.0f, 0.5f));
    EXPECT_FLOAT_EQ(m.bounds().center().y, -0.015f);
    m.RecalculateNormals();
    ASSERT_EQ(m.normals().size(), 8u);
    for (const Vec3& n : m.normals()) {
        EXPECT_NEAR(n.x, 0.0f, 1e-6f);
        EXPECT_NEAR(n.y, 1.0f, 1e-6f) << "counter-clockwise seen from above faces up";
        EXPECT_NEAR(n.z, 0.0f, 1e-6f);
    }
    EXPECT_TRUE(m.IsValid());
}

TEST(MeshTest, InvalidIndexListsAreCaught) {
    Mesh m;
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    m.SetTriangles({0, 1, 2});
    EXPECT_TRUE(m.IsValid());
    m.SetTriangles({0, 1, 3}, 1);  // a second sub-mesh pointing past the vertices
    EXPECT_EQ(m.subMeshCount(), 2);
    EXPECT_FALSE(m.IsValid());
    m.SetTriangles({0, 1}, 1);
    EXPECT_FALSE(m.IsValid());
    m.SetTriangles({}, 1);
    m.SetUVs({Vec2(0, 0)});  // attribute lists must match the vertex count
    EXPECT_FALSE(m.IsValid());
    m.Clear();
    EXPECT_TRUE(m.IsValid());
    EXPECT_EQ(m.subMeshCount(), 1);
}

// The renderer takes a triangle as a front face when its corners run clockwise
// as the viewer sees them: (b - a) x (c - a) along the outward normal.
TEST(MeshShapesTest, EveryBoxFaceIsFrontFacingFromOutside) {
    auto box = engine::BoxMesh("Box", {0.2f, 0.4f, 0.6f});
    const auto& v = box->vertices();
    const auto& n = box->normals();
    const auto& t = box->GetTriangles();
    ASSERT_EQ(v.size(), 24u);
    ASSERT_EQ(t.size(), 36u);
    for (std::size_t i = 0; i < t.size(); i += 3) {
        SCOPED_TRACE(i / 3);
        const engine::Vec3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
        const engine::Vec3 faceNormal = glm::cross(b - a, c - a);
        EXPECT_GT(glm::dot(faceNormal, n[t[i]]), 0.0f);
        EXPECT_GT(glm::dot(a, n[t[i]]), 0.0f) << "the face normal points out of the box";
    }
    EXPECT_EQ(box->bounds().size(), engine::Vec3(0.2f, 0.4f, 0.6f));
}
