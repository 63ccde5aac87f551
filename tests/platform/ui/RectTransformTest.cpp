/*
 * Checks how UI rectangles are laid out and how canvas groups affect what lies below them, on a
 * 1080 x 1920 canvas measured from the bottom left. The layout tests set anchors, pivot, size and
 * position, then compare the canvas and screen rectangles with worked numbers while the parent,
 * the transform or the screen changes. The group tests read the combined alpha and flags down a
 * chain of boxes, first straight from CanvasGroup::Resolve, then through one image and button that
 * live through a series of changes.
 */
#include <gtest/gtest.h>

#include <functional>

#include "support/ExpectNear.h"

#include "UiFixture.h"
#include "platform/ui/CanvasGroup.h"

using engine::Rect;
using engine::RectTransform;
using engine::Vec2;
using engine::Vec3;

namespace {

using burltest::ExpectRect;

class RectTransformTest : public uitest::UiFixture {};

// One layout and the rectangle it must give. The size is the anchor span plus sizeDelta; the pivot
// lands at its own fraction of the anchor span, plus anchoredPosition.
struct AnchorCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect canvasRect;  // expected, on the 1080 x 1920 canvas
};

TEST_F(RectTransformTest, AnchorsPivotAndSizeGiveTheCanvasRect) {
    // In the top-left row the anchor is (0, 1920), so the pivot lands at (20, 1890) and the bottom
    // 100 lower, at 1790. The bottom quarter spans 1080 x 480: its pivot is at 0.25 x 1080 + 30 =
    // 300, with 270 of the width to its left, so x is 30.
    const AnchorCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0}, {490, 910, 100, 100}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {200, 100}, {20, -30}, {20, 1790, 200, 100}},
        {"top-right, pivot at its corner", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {0, 0}, {980, 1870, 100, 50}},
        {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0}, {20, 20, 1040, 1880}},
        {"full-width strip above the middle", {0, 0.5f}, {1, 0.5f}, {0.5f, 0}, {0, 200}, {0, 10}, {0, 970, 1080, 200}},
        {"bottom quarter, off-centre pivot", {0, 0}, {1, 0.25f}, {0.25f, 0.5f}, {0, 0}, {30, 0}, {30, 0, 1080, 480}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* rt = RectTransform::CreateObject(e.scene(), c.name, root);
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchoredPosition);
        ExpectRect(rt->CanvasRect(), c.canvasRect);
        // On a 1080 x 1920 screen canvas units are pixels.
        ExpectRect(rt->ScreenRect(), c.canvasRect);
        EXPECT_EQ(rt->anchoredPosition(), c.anchoredPosition);
        // rect() is relative to the pivot.
        Rect local = rt->rect();
        // The lower left corner lies the pivot's share of the size away: a pivot of 0.25 on 1080
        // gives -270.
        EXPECT_NEAR(local.x, -c.pivot.x * c.canvasRect.width, 1e-3f);
        EXPECT_NEAR(local.y, -c.pivot.y * c.canvasRect.height, 1e-3f);
    }
}

TEST_F(RectTransformTest, ChildrenKeepTheirAnchoredPositionsWhenTheParentChanges) {
    auto* panel = Box("Panel", nullptr, {100, 100}, {400, 300});
    auto* corner = RectTransform::CreateObject(e.scene(), "Corner", panel);
    corner->SetAnchors({0, 1}, {0, 1});
    corner->SetPivot({0, 1});
    corner->SetSizeDelta({50, 50});
    corner->SetAnchoredPosition({10, -10});
    auto* fill = RectTransform::CreateObject(e.scene(), "Fill", panel);
    fill->StretchToParent();

    ExpectRect(corner->CanvasRect(), {110, 340, 50, 50});
    panel->SetSizeDelta({600, 500});
    ExpectRect(corner->CanvasRect(), {110, 540, 50, 50});
    ExpectRect(fill->CanvasRect(), {100, 100, 600, 500});
    panel->SetPivot({0.5f, 0.5f});  // the panel itself moves (it keeps its anchored position)
    // The point (100, 100) is now the panel's centre, not its corner, so the edges are at 100 -
    // 300 and 100 - 250.
    ExpectRect(fill->CanvasRect(), {-200, -150, 600, 500});
    EXPECT_EQ(corner->anchoredPosition(), Vec2(10, -10));
}

TEST_F(RectTransformTest, TransformScaleAndMovesAreRespected) {
    auto* box = Box("Box", nullptr, {100, 100}, {200, 200});
    box->SetPivot({0.5f, 0.5f});  // centre now at (100, 100)
    box->transform().SetLocalScale(Vec3(0.5f, 0.5f, 1));
    ExpectRect(box->ScreenRect(), {50, 50, 100, 100});
    EXPECT_TRUE(box->ContainsScreenPoint({60, 60}));
    // The unscaled box spans 0 to 200 and would contain this point, so the hit test has to take
    // the scale into account.
    EXPECT_FALSE(box->ContainsScreenPoint({40, 100}));

    // Moving the transform moves the widget and reads back as anchored position.
    Vec3 lp = box->transform().localPosition();
    box->transform().SetLocalPosition(lp + Vec3(10, 0, 0));
    EXPECT_EQ(box->anchoredPosition(), Vec2(110, 100));

    box->transform().SetLocalScale(Vec3(0, 0, 1));  // a popup card before it grows in
    // With no area left, even the point at the pivot is a miss.
    EXPECT_FALSE(box->ContainsScreenPoint({110, 100}));
}

TEST_F(RectTransformTest, CanvasScalesToTheScreenByWidthOrHeight) {
    auto* full = RectTransform::CreateObject(e.scene(), "Full", root);
    full->StretchToParent();
    auto* top = RectTransform::CreateObject(e.scene(), "Top", root);
    top->SetAnchors({0.5f, 1}, {0.5f, 1});
    top->SetPivot({0.5f, 1});
    top->SetSizeDelta({100, 100});

    engine::Screen::SetSize(540, 960);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    EXPECT_EQ(canvas->size(), Vec2(1080, 1920));
    ExpectRect(full->ScreenRect(), {0, 0, 540, 960});
    EXPECT_EQ(canvas->ScreenToCanvasPoint({270, 480}), Vec2(540, 960));
    EXPECT_EQ(canvas->CanvasToScreenPoint({1080, 0}), Vec2(540, 0));

    // A taller phone matched by width: the canvas grows taller and the top bar stays on top.
    engine::Screen::SetSize(1080, 2400);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    EXPECT_EQ(canvas->size(), Vec2(1080, 2400));
    ExpectRect(top->CanvasRect(), {490, 2300, 100, 100});

    // Matched by height the canvas is 1920 high and narrower.
    canvas->SetMatchWidthOrHeight(1);
    // 2400 / 1920 = 1.25 pixels per unit, which leaves 1080 / 1.25 = 864 units of width.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.25f);
    EXPECT_NEAR(canvas->size().x, 864, 1e-3f);
    EXPECT_NEAR(canvas->size().y, 1920, 1e-3f);
    ExpectRect(full->ScreenRect(), {0, 0, 1080, 2400});

    // Expanding keeps the whole reference box: taller on a slim phone, wider on a tablet.
    canvas->SetExpand(true);
    // The smaller ratio wins, 1080 / 1080 against 2400 / 1920, even though the match setting is
    // still 1.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    EXPECT_EQ(canvas->size(), Vec2(1080, 2400));
    engine::Screen::SetSize(720, 960);
    // 720 / 1080 is about 0.67 and 960 / 1920 is 0.5, so height decides now and the width becomes
    // 720 / 0.5 = 1440.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    EXPECT_EQ(canvas->size(), Vec2(1440, 1920));
    ExpectRect(top->CanvasRect(), {670, 1820, 100, 100});
}

TEST_F(RectTransformTest, CanvasGroupsMultiplyAlphaAndAndTheirFlags) {
    using engine::CanvasGroup;
    auto* outer = Box("Outer", nullptr, {0, 0}, {10, 10});
    auto* mid = Box("Mid", outer, {0, 0}, {10, 10});
    auto* leaf = Box("Leaf", mid, {0, 0}, {10, 10});
    auto* g1 = outer->gameObject()->AddComponent<CanvasGroup>();
    auto* g2 = mid->gameObject()->AddComponent<CanvasGroup>();
    g1->SetAlpha(0.5f);
    g2->SetAlpha(0.5f);
    g1->SetInteractable(false);
    g2->SetBlocksRaycasts(false);

    // The leaf has no group of its own, so both values come from above: 0.5 x 0.5 = 0.25, and one
    // false on the way up is enough.
    auto fx = CanvasGroup::Resolve(leaf->gameObject());
    EXPECT_FLOAT_EQ(fx.alpha, 0.25f);
    EXPECT_FALSE(fx.interactable);
    EXPECT_FALSE(fx.blocksRaycasts);

    // The groups above this one drop out, but its own alpha and its raycast flag still count.
    g2->SetIgnoreParentGroups(true);
    fx = CanvasGroup::Resolve(leaf->gameObject());
    EXPECT_FLOAT_EQ(fx.alpha, 0.5f);
    EXPECT_TRUE(fx.interactable);
    EXPECT_FALSE(fx.blocksRaycasts);

    g2->SetEnabled(false);  // a disabled group has no say
    fx = CanvasGroup::Resolve(leaf->gameObject());
    // Its ignore flag goes with it, so outer counts again and alone supplies the alpha and the
    // interactable flag.
    EXPECT_FLOAT_EQ(fx.alpha, 0.5f);
    EXPECT_FALSE(fx.interactable);
    EXPECT_TRUE(fx.blocksRaycasts);

    g1->SetAlpha(7);
    EXPECT_FLOAT_EQ(g1->alpha(), 1.0f);
    g1->SetAlpha(-1);
    EXPECT_FLOAT_EQ(g1->alpha(), 0.0f);
}

// Graphics and buttons keep what the groups above them add up to between
// changes; every kind of change must still reach them.
TEST_F(RectTransformTest, WidgetsFollowEveryChangeOfTheGroupsAbove) {
    using engine::CanvasGroup;
    auto* faded = Box("Faded", nullptr, {0, 0}, {10, 10});
    auto* fadedGroup = faded->gameObject()->AddComponent<CanvasGroup>();
    fadedGroup->SetAlpha(0.5f);
    fadedGroup->SetInteractable(false);
    auto* panel = Box("Panel", nullptr, {0, 0}, {10, 10});
    auto* button = MakeButton("Button", panel, {0, 0}, {10, 10}, nullptr);
    auto* image = button->gameObject()->GetComponent<engine::Image>();
    auto seen = [&] { return image->EffectiveAlpha(); };
    // These reads also make the widgets work out their values before the panel has a group, so an
    // answer wrongly kept would show in the rows below.
    ASSERT_FLOAT_EQ(seen(), 1.0f);
    ASSERT_TRUE(button->IsInteractable());

    // Filled in by the first row. The lambdas capture it by reference because it is still null
    // when the table is built.
    CanvasGroup* panelGroup = nullptr;
    struct Change {
        const char* name;
        std::function<void()> apply;
        float alpha;
        bool interactable;
    };
    // The rows run in order, each on the state the last one left, so they can't be reordered.
    // Under the faded parent alpha is 0.5 x 0.25 = 0.125. Once the panel's group is destroyed,
    // that parent, by then at alpha 1, still keeps the button from being interactable until the
    // panel moves out.
    const Change changes[] = {
        {"a group added above", [&] { panelGroup = panel->gameObject()->AddComponent<CanvasGroup>(); }, 1.0f, true},
        {"its alpha", [&] { panelGroup->SetAlpha(0.25f); }, 0.25f, true},
        {"its interactable flag", [&] { panelGroup->SetInteractable(false); }, 0.25f, false},
        {"switched off", [&] { panelGroup->SetEnabled(false); }, 1.0f, true},
        {"switched on", [&] { panelGroup->SetEnabled(true); }, 0.25f, false},
        {"moved under a faded parent", [&] { panel->transform().SetParent(&faded->transform()); }, 0.125f, false},
        {"the parent's alpha", [&] { fadedGroup->SetAlpha(1.0f); }, 0.25f, false},
        {"ignoring the parents", [&] { panelGroup->SetIgnoreParentGroups(true); }, 0.25f, false},
        {"its own flag back", [&] { panelGroup->SetInteractable(true); }, 0.25f, true},
        {"not ignoring them", [&] { panelGroup->SetIgnoreParentGroups(false); }, 0.25f, false},
        {"destroyed", [&] { e.scene().Destroy(panelGroup); Step(); }, 1.0f, false},
        {"moved back out", [&] { panel->transform().SetParent(&root->transform()); }, 1.0f, true},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.apply();
        EXPECT_FLOAT_EQ(seen(), c.alpha);
        EXPECT_EQ(button->IsInteractable(), c.interactable);
        // Asked again with nothing changed, the answer holds.
        EXPECT_FLOAT_EQ(seen(), c.alpha);
    }
}

}  // namespace
