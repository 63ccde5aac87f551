/*
 * Tests the small building blocks of the stages one at a time: the scrape mesh, the physical
 * button, the scraper and the spray can with its fluid. The mesh tests need no engine and inspect
 * the generated arrays directly. The others create an engine with just the objects they need, then
 * call the component or step frames and read back its state. The expected numbers follow from the
 * sizes, rates and step lengths given in each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/math/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "stages/PhysicalButton.h"
#include "stages/ScrapeMeshHelper.h"
#include "stages/Scraper.h"
#include "stages/SprayCan.h"
#include "stages/Wobble.h"

namespace {
using engine::Vec2;
using engine::Vec3;

// Each layer is a separate square with its own four vertices and two triangles, so 15 layers give
// 15 x 4 = 60 vertices and 15 x 6 = 90 indices.
TEST(ScrapeMeshHelper, BuildsStackedSquaresDownToTheDepth) {
    auto mesh = ScrapeMeshHelper::CreateScrapeMesh({1.0f, 1.0f}, 15, 0.03f);
    EXPECT_EQ(mesh->name(), "Scrape Dynamic Mesh");
    ASSERT_EQ(mesh->vertices().size(), 60u);
    ASSERT_EQ(mesh->GetTriangles().size(), 90u);
    // The first square at 0, the last at -depth, each as the four corners in order.
    const std::vector<Vec3> first{{-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(mesh->vertices()[i], first[i]);
    EXPECT_FLOAT_EQ(mesh->vertices()[56].y, -0.03f);
    // Layers are spread evenly over the 14 gaps between 15 squares. Layer 7 is the middle one and
    // lies at -7 x 0.03 / 14 = -0.015.
    EXPECT_FLOAT_EQ(mesh->vertices()[4 * 7].y, -7.0f * 0.03f / 14.0f);
    EXPECT_EQ(mesh->uv()[0], Vec2(0, 1));
    EXPECT_EQ(mesh->uv()[3], Vec2(1, 0));
    // The last layer starts at vertex 14 x 4 = 56. Its two triangles share the edge from 57 to 58,
    // and their index order sets the winding.
    const std::vector<std::uint32_t> lastTris{56, 57, 58, 57, 59, 58};
    EXPECT_EQ(std::vector<std::uint32_t>(mesh->GetTriangles().end() - 6, mesh->GetTriangles().end()), lastTris);
    // Extents are half the full size, so a depth of 0.03 gives 0.015.
    EXPECT_FLOAT_EQ(mesh->bounds().extents().y, 0.015f);
    EXPECT_TRUE(mesh->IsValid());
}

// With one layer there are no gaps to divide the depth by, so the square must stay at height 0. A
// size of 2 by 0.5 puts the corners at 1 and 0.25 from the centre.
TEST(ScrapeMeshHelper, OneLayerLiesAtZeroAndSizesAreKept) {
    auto mesh = ScrapeMeshHelper::CreateScrapeMesh({2.0f, 0.5f}, 1, 0.03f);
    ASSERT_EQ(mesh->vertices().size(), 4u);
    EXPECT_EQ(mesh->vertices()[1], Vec3(1.0f, 0.0f, 0.25f));
    EXPECT_EQ(mesh->vertices()[2], Vec3(-1.0f, 0.0f, -0.25f));
}

TEST(PhysicalButton, DisablingLetsGoAndOnlyAnEnabledButtonTakesTouches) {
    engine::Engine e;
    auto* o = e.scene().CreateObject("Button");
    auto* normal = e.scene().CreateObject("Normal", &o->transform());
    auto* pressed = e.scene().CreateObject("Pressed", &o->transform());
    auto* b = o->AddComponent<PhysicalButton>();
    b->normalState = normal;
    b->pressedState = pressed;
    int presses = 0, releases = 0;
    b->OnPress.Subscribe([&] { ++presses; });
    b->OnRelease.Subscribe([&] { ++releases; });

    // The touch handlers are called directly, so this test needs neither a camera nor a collider.
    b->OnTouchDown();
    EXPECT_TRUE(b->IsPressed());
    EXPECT_TRUE(pressed->activeSelf());
    EXPECT_FALSE(normal->activeSelf());
    // Disabling a held button counts as letting go: the visuals swap back and one release is
    // raised, so listeners are not left waiting.
    b->SetEnabled(false);
    EXPECT_FALSE(b->IsPressed());
    EXPECT_TRUE(normal->activeSelf());
    EXPECT_FALSE(pressed->activeSelf());
    EXPECT_EQ(releases, 1);
    // While disabled, neither half of a touch may reach the listeners, so both counts stay at 1.
    b->OnTouchDown();
    b->OnTouchUp();
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);
    b->SetEnabled(true);
    EXPECT_EQ(releases, 1);  // enabling raises nothing
}

// The cut ends and the button is put away under the finger; the finger lifts
// while it is away. Next level the button must take a new touch.
TEST(PhysicalButton, AButtonPutAwayWhileHeldTakesTheNextTouch) {
    engine::Engine e;
    auto* cameraObject = e.scene().CreateObject("Camera");
    cameraObject->SetTag("MainCamera");
    // The camera sits above the origin and looks straight down with a 100 by 100 pixel view, so a
    // press at pixel (50, 50) lands on the button.
    cameraObject->transform().SetPosition({0, 5, 0});
    cameraObject->transform().SetEulerAngles({90, 0, 0});
    cameraObject->AddComponent<engine::Camera>()->SetPixelSize(100, 100);
    auto* o = e.scene().CreateObject("Button");
    o->AddComponent<engine::BoxCollider>(Vec3(0), Vec3(0.5f));
    auto* b = o->AddComponent<PhysicalButton>();
    b->SetEnabled(true);
    int presses = 0, releases = 0;
    b->OnPress.Subscribe([&] { ++presses; });
    b->OnRelease.Subscribe([&] { ++releases; });

    engine::Input::QueuePress({50, 50});
    e.Step(1.0 / 60);
    ASSERT_EQ(presses, 1);
    o->SetActive(false);  // put away with the finger still on it
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(b->IsPressed());
    // This release arrives while the button is inactive and must not be counted again. The total
    // reaches 2 only after the second touch ends.
    engine::Input::QueueRelease({50, 50});
    e.Step(1.0 / 60);
    e.Step(1.0 / 60);
    o->SetActive(true);
    engine::Input::QueuePress({50, 50});
    e.Step(1.0 / 60);
    EXPECT_EQ(presses, 2);
    EXPECT_TRUE(b->IsPressed());
    engine::Input::QueueRelease({50, 50});
    e.Step(1.0 / 60);
    EXPECT_EQ(releases, 2);
    EXPECT_FALSE(b->IsPressed());
}

TEST(Scraper, SpinsUpTowardItsTopSpeedAndWindsDown) {
    engine::Engine e;
    auto* o = e.scene().CreateObject("Scraper");
    auto* head = e.scene().CreateObject("Head", &o->transform());
    auto* s = o->AddComponent<Scraper>();
    s->scraperMesh = &head->transform();
    s->IsTurning = true;
    e.Step(0.1);
    EXPECT_FLOAT_EQ(s->currentTurnSpeed, 720.0f * 0.5f);  // half the way at 0.1 s x 5
    // The turn uses the speed already updated in this step: 360 degrees per second x 0.1 s = 36
    // degrees.
    EXPECT_NEAR(s->TurnAngle(), 36.0f, 1e-3f);
    // Each step of 1/60 s closes 5/60 of the remaining gap. After 60 steps the gap of 360 has
    // shrunk to about 2, inside the tolerance of 5.
    for (int i = 0; i < 60; ++i) e.Step(1.0 / 60);
    EXPECT_NEAR(s->currentTurnSpeed, 720.0f, 5.0f);
    EXPECT_GE(s->TurnAngle(), 0.0f);
    // The angle is wrapped into the range from 0 up to but not including 360, although the head
    // has turned more than once by now.
    EXPECT_LT(s->TurnAngle(), 360.0f);
    s->IsTurning = false;
    for (int i = 0; i < 120; ++i) e.Step(1.0 / 60);
    EXPECT_LT(s->currentTurnSpeed, 1.0f);
}

TEST(Wobble, FillAmountIsTheHalfHeightScaledAndMovingTheCanSloshes) {
    engine::Engine e;
    auto* model = e.scene().CreateObject("Can");
    SprayCan* can = SprayCan::Equip(*model);
    ASSERT_NE(can->wobble, nullptr);
    EXPECT_FALSE(model->activeSelf());  // a new can waits hidden
    model->SetActive(true);
    can->SetFillAmount(0.25f);
    e.Step(1.0 / 60);
    engine::Material* fluid = can->fluidRenderer->material();
    const float h = can->wobble->HalfHeight();
    ASSERT_GT(h, 0.0f);
    // The shader value runs downwards from the half height h as the can fills, which fits h x (1 -
    // 2 x fill): 0.25 gives h x 0.5, and a full can gives -h.
    EXPECT_NEAR(fluid->GetFloat("_FillAmount"), h * 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(fluid->GetFloat("_WobbleX"), 0.0f);
    can->SetFillAmount(2.0f);  // clamped to full
    // The can moves along x only, so the slosh must show in _WobbleX while _WobbleZ stays at zero.
    model->transform().SetPosition({0.2f, 0.0f, 0.0f});
    e.Step(1.0 / 60);
    e.Step(1.0 / 60);
    EXPECT_NEAR(fluid->GetFloat("_FillAmount"), -h, 1e-6f);
    EXPECT_NE(fluid->GetFloat("_WobbleX"), 0.0f);
    EXPECT_FLOAT_EQ(fluid->GetFloat("_WobbleZ"), 0.0f);
    can->SetColor(0.1f, 0.2f, 0.3f, 1.0f);
    EXPECT_EQ(fluid->GetColor("_TopColor"), engine::Color(0.1f, 0.2f, 0.3f, 1.0f));
}

}  // namespace
