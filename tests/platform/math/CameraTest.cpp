#include <gtest/gtest.h>

#include "support/ExpectNear.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/math/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PlaneCollider.h"

using namespace engine;

namespace {
using burltest::ExpectNear;

// Makes an untagged, enabled camera at a world pose. The pixel size is set explicitly so that the
// aspect is known; the default is an upright 1080 x 1920 target. The scene owns the camera, so the
// pointer is good only while the engine lives.
Camera* MakeCamera(Engine& e, const Vec3& pos, const Vec3& euler, int w = 1080, int h = 1920) {
    auto* go = e.scene().CreateObject("Camera");
    go->transform().SetPosition(pos);
    go->transform().SetEulerAngles(euler);
    auto* cam = go->AddComponent<Camera>();
    cam->SetPixelSize(w, h);
    return cam;
}
}  // namespace

TEST(CameraTest, ViewportAndWorldRoundTripForBothProjections) {
    Engine e;
    // The stage camera: above the table, tilted down toward the board.
    Camera* cam = MakeCamera(e, {0, 1.9f, -1.25f}, {55, 0, 0});
    // The cases include points outside the 0 to 1 range, such as x = 1.5, because conversion must
    // not clamp to the visible area.
    const Vec3 cases[] = {{0.84f, 0.35f, 1.5f}, {0.5f, 0.5f, 2.0f}, {1.5f, 0.5f, 1.5f}, {0, 1, 0.62f}, {0.1f, 0.9f, 7}};
    for (bool ortho : {false, true}) {
        cam->SetOrthographic(ortho);
        for (const Vec3& v : cases) {
            Vec3 world = cam->ViewportToWorldPoint(v);
            ExpectNear(cam->WorldToViewportPoint(world), v, 1e-4f, ortho ? "orthographic" : "perspective");
            Vec3 screen = cam->WorldToScreenPoint(world);
            // Screen is viewport times pixel size: 0.84 * 1080 = 907.2 across and 0.35 * 1920 =
            // 672 up.
            EXPECT_NEAR(screen.x, v.x * 1080, 0.1f);
            EXPECT_NEAR(screen.y, v.y * 1920, 0.1f);
            ExpectNear(cam->ScreenToWorldPoint(screen), world, 1e-4f, "screen round trip");
        }
    }
}

TEST(CameraTest, ViewportPointsLandWhereTheLensPutsThem) {
    Engine e;
    // 90 degrees vertical on a square target: at depth d the view spans -d..d.
    Camera* cam = MakeCamera(e, {0, 0, 0}, {0, 0, 0}, 100, 100);
    cam->SetFieldOfView(90);
    ExpectNear(cam->ViewportToWorldPoint({1, 1, 1}), {1, 1, 1}, 1e-4f, "top right is +x +y");
    ExpectNear(cam->ViewportToWorldPoint({0, 0, 2}), {-2, -2, 2}, 1e-4f, "bottom left");
    ExpectNear(cam->ViewportToWorldPoint({0.5f, 0.5f, 3}), {0, 0, 3}, 1e-4f, "centre");

    // Orthographic size is half the height; the width follows the aspect.
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(5);
    cam->SetPixelSize(200, 100);
    // The half width is 5 * 200 / 100 = 10. Depth 3 only moves the point along z, since an
    // orthographic view does not widen with distance.
    ExpectNear(cam->ViewportToWorldPoint({1, 0.5f, 3}), {10, 0, 3}, 1e-4f, "orthographic right edge");
    ExpectNear(cam->ViewportToWorldPoint({0.5f, 0, 3}), {0, -5, 3}, 1e-4f, "orthographic bottom edge");

    // Turned half round, the camera's right is world -x.
    cam->SetOrthographic(false);
    cam->SetPixelSize(100, 100);
    cam->transform().SetEulerAngles({0, 180, 0});
    ExpectNear(cam->ViewportToWorldPoint({1, 0.5f, 1}), {-1, 0, -1}, 1e-4f, "turned camera");
}

TEST(CameraTest, ScreenPointToRayHitsBoxAndQuadAtTheExpectedPoint) {
    Engine e;
    Camera* cam = MakeCamera(e, {0, 5, 0}, {90, 0, 0}, 1000, 1000);  // straight down, +z is screen up

    auto* table = e.scene().CreateObject("Table");
    table->AddComponent<PlaneCollider>(Vec2(4, 4));
    auto* box = e.scene().CreateObject("Box");
    box->transform().SetPosition({1, 0.5f, 1});
    // The second argument is the full edge length, so a box centred at height 0.5 has its top at
    // 0.5 + 0.25 = 0.75.
    box->AddComponent<BoxCollider>(Vec3(0), Vec3(0.5f));

    // The middle of the screen looks at the table's centre.
    auto hit = Physics::Raycast(cam->ScreenPointToRay(Vec2(500, 500)));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject(), table);
    ExpectNear(hit->point, {0, 0, 0}, 1e-4f, "centre");
    EXPECT_NEAR(hit->distance, 5 - cam->nearClipPlane(), 1e-4f) << "rays start on the near plane";

    // The pixel a world point shows at is where the ray through it lands.
    Vec3 target(-0.7f, 0, 1.3f);
    Vec3 screen = cam->WorldToScreenPoint(target);
    // Looking straight down with +z as screen up, a point at x = -0.7, z = 1.3 lies left of and
    // above the centre pixel (500, 500).
    EXPECT_LT(screen.x, 500);
    EXPECT_GT(screen.y, 500);
    hit = Physics::Raycast(cam->ScreenPointToRay(screen));
    ASSERT_TRUE(hit);
    ExpectNear(hit->point, target, 1e-3f, "table point");
    // The plane is 4 wide and centred, so it spans -2 to 2. The hit at (-0.7, 1.3) gives u = 1.3 /
    // 4 = 0.325 and v = 3.3 / 4 = 0.825.
    EXPECT_NEAR(hit->textureCoord.x, (target.x + 2) / 4, 1e-3f);
    EXPECT_NEAR(hit->textureCoord.y, (target.z + 2) / 4, 1e-3f);

    // The box's top face stands in front of the table.
    hit = Physics::Raycast(cam->ScreenPointToRay(cam->WorldToScreenPoint({1.1f, 0.75f, 0.9f})));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject(), box);
    ExpectNear(hit->point, {1.1f, 0.75f, 0.9f}, 1e-3f, "box top");
    ExpectNear(hit->normal, {0, 1, 0}, 1e-4f, "box normal");
}

TEST(CameraTest, MainIsTheFirstEnabledTaggedCameraElseTheFirstEnabled) {
    Engine e;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera(e, {0, 0, 0}, {0, 0, 0});
    Camera* tagged = MakeCamera(e, {0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::main(), first);
    tagged->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), tagged);
    tagged->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // The tagged camera is active again before it is destroyed, so only the pending destruction
    // can rule it out. The other camera is still disabled, which leaves none.
    tagged->gameObject()->SetActive(true);
    Destroy(tagged->gameObject());
    EXPECT_EQ(Camera::main(), nullptr) << "a camera on its way out is not the main one";
}

// Framed for 9:16 with the width kept below that shape: what fills the view's
// sides on a 9:16 phone still does on a 9:21 one (which sees more above and
// below), and a 3:4 tablet keeps the height (and sees more at the sides).
TEST(CameraTest, AFrameFittedToWidthKeepsTheSidesOnSlimScreensAndTheHeightOnWideOnes) {
    Engine e;
    Camera* cam = MakeCamera(e, {0, 0, 0}, {0, 0, 0});
    cam->SetFitWidthBelowAspect(9.0f / 16.0f);
    const Vec3 side = cam->ViewportToWorldPoint({1.0f, 0.5f, 2.0f});
    const Vec3 top = cam->ViewportToWorldPoint({0.5f, 1.0f, 2.0f});

    cam->SetPixelSize(1080, 2520);  // 9:21
    EXPECT_NEAR(cam->WorldToViewportPoint(side).x, 1.0f, 1e-4f);
    EXPECT_LT(cam->WorldToViewportPoint(top).y, 0.95f);
    EXPECT_GT(cam->effectiveFieldOfView(), cam->fieldOfView());

    cam->SetPixelSize(1440, 1920);  // 3:4
    EXPECT_NEAR(cam->WorldToViewportPoint(top).y, 1.0f, 1e-4f);
    EXPECT_LT(cam->WorldToViewportPoint(side).x, 0.95f);
    EXPECT_FLOAT_EQ(cam->effectiveFieldOfView(), cam->fieldOfView());

    // Without the fit a slim screen crops the sides.
    cam->SetFitWidthBelowAspect(0.0f);
    cam->SetPixelSize(1080, 2520);
    EXPECT_GT(cam->WorldToViewportPoint(side).x, 1.05f);
}
