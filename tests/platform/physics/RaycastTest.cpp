/*
 * Casts rays into small scenes and compares the nearest hit's collider, point, normal and texture
 * coordinate with values worked out by hand. Boxes cover layer masks, distance limits,
 * switched-off objects and rotated faces; flat squares cover texture coordinates. No engine step
 * runs between a change and the next cast, so edits to transforms, layers, activity or geometry
 * have to be visible to queries at once.
 */
#include <gtest/gtest.h>

#include "support/ExpectNear.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/render/Mesh.h"

using namespace engine;

namespace {
using burltest::ExpectNear;

// The collider keeps its default size, a unit cube centred on the object, so a box at z = 3 has
// its near face at 2.5.
GameObject* MakeBox(Engine& e, const char* name, const Vec3& pos, int layer) {
    auto* go = e.scene().CreateObject(name);
    go->transform().SetPosition(pos);
    go->SetLayer(layer);
    go->AddComponent<BoxCollider>();
    return go;
}

// A unit square in the XZ plane laid out as the scrape layer's squares are:
// (-x, +z) (0, 1), (+x, +z) (1, 1), (-x, -z) (0, 0), (+x, -z) (1, 0).
void SetQuad(MeshCollider* mc) {
    // The two triangles share the diagonal from (+x, +z) to (-x, -z). Texture coordinates run with
    // position, u = x + 0.5 and v = z + 0.5, which the expected values below rely on.
    mc->SetGeometry({{-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}}, {0, 1, 2, 1, 3, 2},
                    {{0, 1}, {1, 1}, {0, 0}, {1, 0}});
}

// Starts three units up, above the flat shapes used here, so the hit comes from the upper side.
Ray Down(float x, float z) { return Ray({x, 3, z}, {0, -1, 0}); }
}  // namespace

TEST(RaycastTest, NearestHitOnTheMaskedLayersOnly) {
    Engine e;
    GameObject* farBox = MakeBox(e, "Far", {0, 0, 6}, 9);  // older, so it is tried first
    GameObject* nearBox = MakeBox(e, "Near", {0, 0, 3}, 8);
    const Ray ray({0, 0, 0}, {0, 0, 1});

    auto hit = Physics::Raycast(ray);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject(), nearBox);
    EXPECT_FLOAT_EQ(hit->distance, 2.5f);
    ExpectNear(hit->point, {0, 0, 2.5f}, 1e-5f, "near face");
    ExpectNear(hit->normal, {0, 0, -1}, 1e-5f, "faces the caster");

    // With the mask limited to layer 9 the nearer box on layer 8 no longer blocks the ray, and the
    // far face lies at 6 - 0.5 = 5.5.
    hit = Physics::Raycast(ray, 100, Physics::LayerBit(9));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject(), farBox);
    EXPECT_FALSE(Physics::Raycast(ray, 100, 0));
    EXPECT_FALSE(Physics::Raycast(ray, 5, Physics::LayerBit(9))) << "beyond max distance";
    EXPECT_TRUE(Physics::Raycast(ray, 5.5f, Physics::LayerBit(9))) << "exactly at max distance";

    // Objects that are switched off, and colliders that are, let the ray through.
    nearBox->SetActive(false);
    EXPECT_EQ(Physics::Raycast(ray)->collider->gameObject(), farBox);
    // Switched on again so that the next miss is due to the disabled collider and not to the
    // inactive object.
    nearBox->SetActive(true);
    nearBox->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(Physics::Raycast(ray)->collider->gameObject(), farBox);
    Destroy(farBox);
    // No frame has run since Destroy, so the object must drop out of queries at the call and not
    // at some later cleanup. The near box's collider is still disabled, leaving nothing to hit.
    EXPECT_FALSE(Physics::Raycast(ray)) << "an object being destroyed is not hit";

    // The ignore-ray-casts layer is left out unless asked for.
    GameObject* ghost = MakeBox(e, "Ghost", {0, 0, 9}, Physics::IgnoreRaycastLayer);
    EXPECT_FALSE(Physics::Raycast(ray));
    EXPECT_EQ(Physics::Raycast(ray, 100, Physics::AllLayers)->collider->gameObject(), ghost);
}

TEST(RaycastTest, BoxFollowsRotationAndScaleAndIgnoresRaysFromInside) {
    Engine e;
    GameObject* go = MakeBox(e, "Box", {0, 0, 0}, 0);
    go->transform().SetLocalScale({4, 1, 1});  // 4 long on x, 1 on z
    const Ray fromLeft({-5, 0, 0}, {1, 0, 0});
    // The unit box stretched by 4 reaches from -2 to 2 on x.
    EXPECT_FLOAT_EQ(Physics::Raycast(fromLeft)->point.x, -2);

    go->transform().SetEulerAngles({0, 90, 0});  // long side now along z
    auto hit = Physics::Raycast(fromLeft);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.x, -0.5f, 1e-5f);
    ExpectNear(hit->normal, {-1, 0, 0}, 1e-5f, "rotated face normal");
    hit = Physics::Raycast(Ray({0, 0, -5}, {0, 0, 1}));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.z, -2, 1e-5f);

    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {1, 0, 0}))) << "a ray starting inside does not hit";

    // Stretched and turned by 45 degrees, the end face still reports its own normal.
    go->transform().SetEulerAngles({0, 45, 0});
    // The turned normal is about (-0.707, 0, 0.707). The face centre sits at local -0.5, which the
    // stretch puts two units from the middle, so the ray starts five units out and runs straight
    // at it. Uneven scale must not tilt the reported normal.
    Vec3 faceNormal = go->transform().TransformDirection({-1, 0, 0});
    Vec3 faceCentre = go->transform().TransformPoint({-0.5f, 0, 0});
    hit = Physics::Raycast(Ray(faceCentre + faceNormal * 3.0f, -faceNormal));
    ASSERT_TRUE(hit);
    ExpectNear(hit->point, faceCentre, 1e-4f, "end face centre");
    ExpectNear(hit->normal, faceNormal, 1e-4f, "end face normal");
}

TEST(RaycastTest, QuadMeshReportsTextureCoordinateAtCornersAndCentre) {
    Engine e;
    auto* go = e.scene().CreateObject("Bark");
    auto* mc = go->AddComponent<MeshCollider>();
    SetQuad(mc);

    // Besides the corners, the points cover both triangles: (-0.4, 0.1) lies in the first and
    // (0.25, -0.25) in the second, while the centre falls on their shared diagonal.
    struct Case {
        float x, z;
        Vec2 uv;
    } cases[] = {
        {0, 0, {0.5f, 0.5f}},        {-0.5f, 0.5f, {0, 1}},  {0.5f, 0.5f, {1, 1}}, {-0.5f, -0.5f, {0, 0}},
        {0.5f, -0.5f, {1, 0}},       {0.25f, -0.25f, {0.75f, 0.25f}}, {-0.4f, 0.1f, {0.1f, 0.6f}},
    };
    // Corner casts run exactly through the outline, so hits on an edge have to count.
    for (const Case& c : cases) {
        auto hit = Physics::Raycast(Down(c.x, c.z));
        ASSERT_TRUE(hit) << c.x << "," << c.z;
        EXPECT_NEAR(hit->textureCoord.x, c.uv.x, 1e-5f) << c.x << "," << c.z;
        EXPECT_NEAR(hit->textureCoord.y, c.uv.y, 1e-5f) << c.x << "," << c.z;
        ExpectNear(hit->point, {c.x, 0, c.z}, 1e-5f, "point");
        ExpectNear(hit->normal, {0, 1, 0}, 1e-5f, "normal faces up toward the caster");
        EXPECT_GE(hit->triangleIndex, 0);
    }
    EXPECT_FALSE(Physics::Raycast(Down(0.51f, 0)));

    // From below the same point reads the same texel, with the normal turned to the caster.
    auto under = Physics::Raycast(Ray({0.25f, -1, -0.25f}, {0, 1, 0}));
    // Mesh triangles are hit from either side; winding does not hide the underside.
    ASSERT_TRUE(under);
    EXPECT_NEAR(under->textureCoord.x, 0.75f, 1e-5f);
    ExpectNear(under->normal, {0, -1, 0}, 1e-5f, "underside");

    // Moved, turned and stretched, the texel under a world point follows the mesh.
    go->transform().SetPosition({1, 0.2f, 0});
    go->transform().SetLocalScale({2, 1, 3});
    go->transform().SetEulerAngles({0, 90, 0});  // local +x now runs along world -z
    // Local +z now points along world +x with scale 3, and local +x along world -z with scale 2.
    // The ray therefore meets the mesh at local (0.25, 0.25), which is texture coordinate (0.75,
    // 0.75).
    auto hit = Physics::Raycast(Down(1 + 0.25f * 3, -0.25f * 2));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->textureCoord.x, 0.75f, 1e-4f);
    EXPECT_NEAR(hit->textureCoord.y, 0.75f, 1e-4f);
    EXPECT_NEAR(hit->point.y, 0.2f, 1e-5f);
}

TEST(RaycastTest, QuadColliderAndSharedRenderMeshAgreeWithPlainGeometry) {
    Engine e;
    auto* quadObject = e.scene().CreateObject("Quad");
    quadObject->transform().SetPosition({5, 0, 0});
    // Sized one by one to match the mesh square below, so equal offsets from the two centres must
    // read equal texture coordinates.
    quadObject->AddComponent<PlaneCollider>(Vec2(1, 1));

    auto mesh = std::make_shared<Mesh>("shared");
    mesh->SetVertices({{-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}});
    mesh->SetUVs({{0, 1}, {1, 1}, {0, 0}, {1, 0}});
    mesh->SetTriangles({0, 1, 2, 1, 3, 2});
    auto* meshObject = e.scene().CreateObject("Mesh");
    meshObject->transform().SetPosition({-5, 0, 0});
    meshObject->AddComponent<MeshCollider>()->SetSharedMesh(mesh);

    // Two opposite corners and an inner point are enough to expose a flipped or swapped axis
    // between the two colliders.
    for (Vec2 p : {Vec2(-0.5f, 0.5f), Vec2(0.5f, -0.5f), Vec2(0.1f, 0.3f)}) {
        auto a = Physics::Raycast(Down(5 + p.x, p.y));
        auto b = Physics::Raycast(Down(-5 + p.x, p.y));
        ASSERT_TRUE(a && b);
        EXPECT_NEAR(a->textureCoord.x, b->textureCoord.x, 1e-5f);
        EXPECT_NEAR(a->textureCoord.y, b->textureCoord.y, 1e-5f);
    }

    // Editing the shared mesh is seen by the next cast (bounds included).
    mesh->SetVertices({{-1.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {-1.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}});
    // The square slid one unit towards -x and now covers world x from -6.5 to -5.5. The first
    // cast, at -4.8, would have hit the old shape; the second, at -6.2, lies outside the old
    // bounds and fails if those were kept.
    EXPECT_FALSE(Physics::Raycast(Down(-5 + 0.2f, 0)));
    EXPECT_TRUE(Physics::Raycast(Down(-5 - 1.2f, 0)));
}
