/*
 * Projects the meshes of the scraping and painting stages through the main camera and checks that
 * they fit the screen at several aspect ratios. For each shape the fixture launches the game at
 * that size, runs it to the menu and attaches a driver that moves it through the stages. The test
 * then turns a renderer's vertices into a bounding box in viewport units, where 0 to 1 spans the
 * screen, and compares its four sides with those limits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/core/Transform.h"
#include "platform/math/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "stages/PaintManager.h"
#include "stages/ScrapeManager.h"
#include "support/GameHarness.h"
#include "support/StageDriver.h"

namespace {

struct Shape {
    int width, height;
    const char* name;
};

class BoardFramingScenario : public ::testing::TestWithParam<Shape> {
protected:
    void SetUp() override {
        g = std::make_unique<burltest::GameHarness>(
            burltest::ConsentedLaunchOnScreen(GetParam().width, GetParam().height));
        // A fatal failure here makes the test body be skipped, so it never runs with the driver
        // still null.
        ASSERT_TRUE(g->RunUntilMenu());
        g->StepSeconds(0.5);
        d = std::make_unique<burltest::StageDriver>(*g);
    }
    // The box a mesh covers on screen, as viewport points.
    struct Box {
        // Starts inside out, so the first vertex sets all four sides. A box that met no vertex
        // keeps x0 above x1, which is how ExpectInView recognises it.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    };
    static Box OnScreen(const engine::MeshRenderer* renderer) {
        Box box;
        const engine::Camera* camera = engine::Camera::main();
        if (!camera || !renderer || !renderer->mesh()) return box;
        for (const engine::Vec3& v : renderer->mesh()->vertices()) {
            const engine::Vec3 p = camera->WorldToViewportPoint(renderer->transform().TransformPoint(v));
            box.x0 = std::min(box.x0, p.x);
            box.x1 = std::max(box.x1, p.x);
            box.y0 = std::min(box.y0, p.y);
            box.y1 = std::max(box.y1, p.y);
        }
        return box;
    }
    static void ExpectInView(const Box& box, const std::string& what) {
        // Catches a missing camera, renderer or mesh too, since OnScreen then returns the
        // untouched box. The ASSERT leaves this helper but not the calling test.
        ASSERT_LT(box.x0, box.x1) << what << " has no vertices on screen";
        EXPECT_GE(box.x0, 0.0f) << what << " runs off the left";
        EXPECT_LE(box.x1, 1.0f) << what << " runs off the right";
        EXPECT_GE(box.y0, 0.0f) << what << " runs off the bottom";
        EXPECT_LE(box.y1, 1.0f) << what << " runs off the top";
    }
    std::unique_ptr<burltest::GameHarness> g;
    std::unique_ptr<burltest::StageDriver> d;
};

// From a 3:4 tablet to a 9:21 phone the player sees the whole blank while
// scraping and the whole stencil, corners and all, once it lies on the piece.
TEST_P(BoardFramingScenario, TheBlankAndTheStencilStayWhollyInView) {
    d->StartScraping();
    ExpectInView(OnScreen(g->scrape()->scrapePaintRenderer), "the bark");

    ASSERT_TRUE(d->SkipTo(GameState::Paint));
    d->BeginPainting();
    ASSERT_TRUE(d->WaitForLayer(0));
    g->StepSeconds(0.5);
    ExpectInView(OnScreen(g->paint()->layerRenderer), "the stencil");
}

// The name becomes part of the test's name, where GoogleTest accepts letters and digits but no
// colon, hence the ratios in words.
INSTANTIATE_TEST_SUITE_P(Shapes, BoardFramingScenario,
                         ::testing::Values(Shape{720, 960, "ThreeByFour"}, Shape{1080, 1920, "NineBySixteen"},
                                           Shape{1080, 2340, "NineByNineteenAndAHalf"},
                                           Shape{540, 1260, "NineByTwentyOne"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
