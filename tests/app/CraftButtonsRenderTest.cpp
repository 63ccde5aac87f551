// The paint strip's spray cans and the hold-to-cut button, drawn in a window
// and held against reference pictures kept in tests/app/reference/. After a
// change to how they look, BURL_UPDATE_REFERENCES=1 writes new references
// (look at them before checking them in).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "economy/ColorPickButton.h"
#include "game/GamePictures.h"
#include "game/GameSprites.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/Prefab.h"
#include "platform/core/Scene.h"
#include "platform/input/Screen.h"
#include "platform/math/Camera.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/GlWindow.h"
#include "platform/render/gl/Screenshot.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "stages/CutManager.h"
#include "stages/PhysicalButton.h"
#include "support/GameHarness.h"
#include "support/RenderWindow.h"
#include "support/StageDriver.h"
#include "ui/PaintPanel.h"

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

using Block = burltest::ScreenBlock;
using burltest::ExpectLikeReference;

Block Read(int x, int y, int w, int h) {
    return burltest::ReadScreenBlock(x, y, w, h, engine::Screen::width(), engine::Screen::height());
}

double Difference(const Block& a, const Block& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i) sum += std::abs(a.rgba[i] - b.rgba[i]);
    return sum / static_cast<double>(std::max<std::size_t>(1, a.rgba.size()));
}

double Brightness(const Block& b) {
    double sum = 0;
    for (std::size_t i = 0; i + 3 < b.rgba.size(); i += 4) sum += b.rgba[i] + b.rgba[i + 1] + b.rgba[i + 2];
    return sum / static_cast<double>(std::max<std::size_t>(1, b.rgba.size() / 4) * 3);
}

class CraftButtonsRender : public burltest::GameOnScreenTest {
protected:
    // The screen pixels of a box.
    static Block Grab(engine::RectTransform* rt) {
        Vec3 corners[4];
        rt->GetWorldCorners(corners);
        const int x = static_cast<int>(std::lround(corners[0].x)), y = static_cast<int>(std::lround(corners[0].y));
        return Read(x, y, static_cast<int>(std::lround(corners[2].x)) - x,
                    static_cast<int>(std::lround(corners[2].y)) - y);
    }
};


// Cans made from the paint panel's own template, on a canvas of their own over
// the menu: a plain backdrop, so only the can's look is compared.
struct CanRow {
    std::vector<engine::RectTransform*> spots;
    std::vector<ColorPickButton*> cans;
};

CanRow MakeCans(engine::Scene& scene, const engine::Prefab& can, int count, Color colour) {
    auto* root = engine::RectTransform::CreateObject(scene, "CanTestCanvas");
    auto* canvas = root->gameObject()->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(1000);
    auto* backdrop = engine::RectTransform::CreateObject(scene, "Backdrop", root);
    backdrop->SetAnchors({0, 0}, {1, 1});
    backdrop->SetSizeDelta({0, 0});
    backdrop->gameObject()->AddComponent<engine::Image>()->SetColor({0.62f, 0.56f, 0.44f, 1.0f});
    CanRow row;
    for (int i = 0; i < count; ++i) {
        auto* spot = engine::RectTransform::CreateObject(scene, "Spot" + std::to_string(i), root);
        spot->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        spot->SetSizeDelta({140.0f, 300.0f});
        spot->SetAnchoredPosition({(i - (count - 1) * 0.5f) * 160.0f, 0.0f});
        auto* button = engine::Instantiate(can, scene, &spot->transform())->GetComponent<ColorPickButton>();
        button->Initialize(colour, 0, i);
        row.spots.push_back(spot);
        row.cans.push_back(button);
    }
    return row;
}

const Color kRed{0.9f, 0.2f, 0.15f, 1.0f};

TEST_F(CraftButtonsRender, PaintCansShowTheirDyeAndTheSelectedOneAgainstReferencePictures) {
    auto* panel = g_->h().scene().FindObjectOfType<PaintPanel>(true);
    ASSERT_NE(panel, nullptr);
    CanRow row = MakeCans(g_->h().scene(), panel->colorPickButtonTemplate, 4, kRed);
    const char* names[] = {"paint-can-full", "paint-can-half", "paint-can-empty", "paint-can-selected"};
    const float fullness[] = {1.0f, 0.5f, 0.0f, 1.0f};
    for (int i = 0; i < 4; ++i) row.cans[i]->SetFullness(fullness[i]);
    row.cans[3]->Toggle()->SetIsOn(true);
    // The dry can's refill button has the shared button look, not the can's: left out here.
    row.cans[2]->colorShopButton->gameObject()->SetActive(false);
    DrawFrames();
    std::vector<Block> shown;
    for (int i = 0; i < 4; ++i) {
        shown.push_back(Grab(row.spots[i]));
        ExpectLikeReference(shown.back(), names[i]);
    }
    // Whatever the references say: the states look apart on the can, and the selected can has risen.
    std::vector<Block> cans;
    for (int i = 0; i < 4; ++i) {
        auto* box = row.cans[i]->gameObject()->GetComponent<engine::RectTransform>();
        cans.push_back(Grab(box));
    }
    EXPECT_GT(Difference(cans[0], cans[1]), 5.0) << "half full looks like full";
    EXPECT_GT(Difference(cans[1], cans[2]), 5.0) << "empty looks like half full";
    EXPECT_GT(Difference(cans[0], cans[3]), 5.0) << "the selected can is not marked";
    EXPECT_FLOAT_EQ(row.cans[3]->liftedPart->anchoredPosition().y, ColorPickButton::kLift);
    EXPECT_FLOAT_EQ(row.cans[0]->liftedPart->anchoredPosition().y, 0.0f);
}

// The top of the dye on screen, as a share of the dye's box: the highest row
// whose middle pixel is the dye's colour over the glass.
double DyeTopShare(const Block& can, int dyeBottom, int dyeTop) {
    int top = dyeBottom - 1;
    for (int y = dyeBottom; y < dyeTop; ++y) {
        const std::uint8_t* p = can.At(can.w * 2 / 5, y);  // left of the middle: the dye's lit side
        if (p[0] > 150 && p[1] < 85 && p[2] < 75) top = y;
    }
    return static_cast<double>(top + 1 - dyeBottom) / (dyeTop - dyeBottom);
}

TEST_F(CraftButtonsRender, TheDyeOnScreenRisesWithTheColoursFullness) {
    auto* panel = g_->h().scene().FindObjectOfType<PaintPanel>(true);
    ASSERT_NE(panel, nullptr);
    const float fullness[] = {1.0f, 0.75f, 0.5f, 0.25f, 0.05f, 0.0f};
    CanRow row = MakeCans(g_->h().scene(), panel->colorPickButtonTemplate, 6, kRed);
    for (int i = 0; i < 6; ++i) row.cans[i]->SetFullness(fullness[i]);
    DrawFrames();
    for (int i = 0; i < 6; ++i) {
        auto* dye = row.cans[i]->sprayCanColoredBody->gameObject()->GetComponent<engine::RectTransform>();
        Vec3 corners[4];
        dye->GetWorldCorners(corners);
        auto* can = row.cans[i]->gameObject()->GetComponent<engine::RectTransform>();
        Block shown = Grab(can);
        Vec3 canCorners[4];
        can->GetWorldCorners(canCorners);
        const int bottom = static_cast<int>(std::lround(corners[0].y - canCorners[0].y));
        const int top = static_cast<int>(std::lround(corners[1].y - canCorners[0].y));
        ASSERT_GT(top - bottom, 20);
        // Within a few pixels of where the dye's level puts it (the gloss's base ring covers the very bottom).
        const double tolerance = 4.0 / (top - bottom);
        if (fullness[i] > 0.1f) {
            EXPECT_NEAR(DyeTopShare(shown, bottom, top), fullness[i], tolerance) << "fullness " << fullness[i];
        } else if (fullness[i] > 0.0f) {  // a dry can wears its red tag across the glass instead
            EXPECT_LT(DyeTopShare(shown, bottom, top), 0.1) << "fullness " << fullness[i];
        }
        EXPECT_EQ(row.cans[i]->IsEmpty(), fullness[i] == 0.0f);
    }
}

TEST_F(CraftButtonsRender, TheCutButtonIsRoundAndSinksAndGlowsWhileHeld) {
    burltest::StageDriver d(*g_);
    ASSERT_TRUE(d.SkipTo(GameState::Cut));
    ASSERT_TRUE(d.WaitUntilCutAllowed());
    g_->StepSeconds(0.5);
    PhysicalButton* button = g_->cut()->physicalButton;
    ASSERT_NE(button, nullptr);
    // The screen box round the button and its glow.
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const Vec3 at = button->transform().position();
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (float dx : {-0.3f, 0.3f})
        for (float dz : {-0.3f, 0.2f}) {  // not so far back that the blank's edge shows
            const Vec3 p = camera->WorldToScreenPoint(at + Vec3(dx, 0.0f, dz));
            lo = glm::min(lo, Vec2(p.x, p.y));
            hi = glm::max(hi, Vec2(p.x, p.y));
        }
    const int x = static_cast<int>(lo.x), y = static_cast<int>(lo.y);
    const int w = static_cast<int>(hi.x) - x, h = static_cast<int>(hi.y) - y;
    ASSERT_GT(w, 40);
    ASSERT_GT(h, 20);

    // Only the button: the screens' words over the table are not part of its look.
    g_->h().Find("Canvas")->SetActive(false);
    DrawFrames();
    Block up = Read(x, y, w, h);
    ExpectLikeReference(up, "cut-button");
    // Round: the corners of its box show the table, the middle shows the red cap.
    const std::uint8_t* middle = up.At(w / 2, h / 2);
    EXPECT_GT(middle[0], 150);
    EXPECT_LT(middle[1], 110);

    button->OnTouchDown();
    DrawFrames();
    Block held = Read(x, y, w, h);
    ExpectLikeReference(held, "cut-button-held");
    button->OnTouchUp();
    EXPECT_GT(Brightness(held), Brightness(up) + 8.0) << "the held button does not glow";
    // The glow reaches the table round the collar: the box's edges warm up.
    const std::uint8_t* edgeUp = up.At(w / 2, h / 12);
    const std::uint8_t* edgeHeld = held.At(w / 2, h / 12);
    EXPECT_GT(int(edgeHeld[0]), int(edgeUp[0]) + 20);
}

}  // namespace
