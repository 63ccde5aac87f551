/*
 * Drives scroll views with queued pointer input and checks the content offset, coasting, masking
 * and page snapping. Build makes a horizontal view whose content hangs from its left edge, so
 * scrolling forward makes the content's x negative. Drag and Tap queue input and step frames,
 * which is when the event system and the scroll view react. ScrollSnapTest adds three pages and
 * their dots to the same view.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/ScrollSnap.h"
#include "platform/ui/Toggle.h"

using engine::Input;
using engine::Rect;
using engine::RectTransform;
using engine::ScrollRect;
using engine::ScrollSnap;
using engine::Vec2;

namespace {

class ScrollTest : public uitest::UiFixture {
protected:
    // A scroll view along the bottom of the screen, `width` wide and 600 high, whose
    // content is `pages` times as wide, starting at the view's left edge.
    void Build(float width, int pages) {
        view = Box("View", nullptr, {0, 0}, {width, 600});
        view->gameObject()->AddComponent<engine::Image>();
        view->gameObject()->AddComponent<engine::RectMask2D>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        content = RectTransform::CreateObject(e.scene(), "Content", view);
        // Anchored to the view's left edge and stretched over its height, with the pivot on the
        // left, the content has its left edge at exactly anchoredPosition.x. A sizeDelta height of
        // 0 then means as high as the view.
        content->SetAnchors({0, 0}, {0, 1});
        content->SetPivot({0, 0.5f});
        content->SetSizeDelta({width * static_cast<float>(pages), 0});
        content->SetAnchoredPosition({0, 0});
        scroll->SetContent(content);
        scroll->SetVertical(false);
        scroll->onValueChanged.Subscribe([this](Vec2) { ++changes; });
    }

    // Down at `from`, `steps` frames of moves to `to`, up at `to`.
    void Drag(Vec2 from, Vec2 to, int steps) {
        Input::QueuePress(from);
        Step();
        // One move per frame makes the speed predictable: the distance divided by steps is covered
        // every 1/60 s. The last move already lands on the end point, so the release adds no
        // travel.
        for (int i = 1; i <= steps; ++i) {
            Input::QueueMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            Step();
        }
        Input::QueueRelease(to);
        Step();
    }

    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    int changes = 0;
};

TEST_F(ScrollTest, NormalizedPositionMapsToTheContentOffset) {
    Build(1080, 3);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
    scroll->SetHorizontalNormalizedPosition(1);
    // The range is the content width minus the view width, 3240 - 1080 = 2160, and the far end
    // lies to the left, hence the minus sign.
    EXPECT_NEAR(content->anchoredPosition().x, -2160, 1e-3f);
    scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->anchoredPosition().x, -1080, 1e-3f);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 1e-5f);
    // Content that fits the view has nothing to scroll.
    content->SetSizeDelta({500, 0});
    // The offset is still -1080 here, but 500 wide content in a 1080 wide view leaves no range to
    // divide by, so the position reads as 0.
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
}

TEST_F(ScrollTest, DragMovesTheContentWithinItsBounds) {
    Build(1080, 3);
    // Without inertia nothing coasts after the release, so the offsets can be compared with the
    // exact drag distance.
    scroll->SetInertia(false);
    Step();
    // Drops the notifications raised while the view was being set up, so that the count reflects
    // the drag alone.
    changes = 0;
    Drag({600, 300}, {400, 300}, 4);
    // The full 200 px counts, including whatever was travelled before the press was recognised as
    // a drag.
    EXPECT_NEAR(content->anchoredPosition().x, -200, 1e-3f);
    EXPECT_GT(changes, 0);
    EXPECT_FALSE(scroll->dragging());

    // Dragging right past the start stops at the left edge (clamped).
    Drag({400, 300}, {900, 300}, 4);
    // The offset was -200 and the pointer moved 500 to the right, which would end at +300 without
    // the clamp.
    EXPECT_NEAR(content->anchoredPosition().x, 0, 1e-3f);

    // The vertical axis is off: an up-and-down drag moves nothing.
    Drag({400, 100}, {400, 500}, 4);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);
}

TEST_F(ScrollTest, FlickCoastsAndSlowsDown) {
    Build(1080, 3);
    Drag({900, 300}, {600, 300}, 3);  // 100 px per frame: a fast flick
    float x0 = content->anchoredPosition().x;
    float v0 = scroll->velocity().x;
    EXPECT_LT(v0, 0);
    Step();
    float x1 = content->anchoredPosition().x;
    EXPECT_LT(x1, x0);
    Step(10);
    EXPECT_LT(content->anchoredPosition().x, x1);
    EXPECT_GT(scroll->velocity().x, v0);  // less fast
    Step(600);
    // The comparison with zero is exact, so the slowdown has to end in a real stop and not merely
    // fade towards it. 600 frames are ten seconds.
    EXPECT_EQ(scroll->velocity(), Vec2(0));
    EXPECT_GE(content->anchoredPosition().x, -2160 - 1e-3f);
}

TEST_F(ScrollTest, DragStartedOnAButtonScrollsInsteadOfClicking) {
    Build(1080, 3);
    int clicks = 0;
    MakeButton("Item", content, {100, 200}, {300, 200}, &clicks);
    // The button moves left together with the pointer, so the release still happens over it. The
    // click must be dropped because a drag took place, not because the pointer left the button.
    Drag({250, 300}, {150, 300}, 2);
    EXPECT_EQ(clicks, 0);
    EXPECT_LT(content->anchoredPosition().x, -50);
    // Brings the button back under the tap point, to show that the earlier drag has not left it
    // unable to click.
    scroll->SetHorizontalNormalizedPosition(0);
    Step();
    Tap({250, 300});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollTest, ItemsScrolledOutOfTheViewCannotBeTapped) {
    Build(600, 3);
    int clicks = 0;
    MakeButton("Far", content, {700, 200}, {200, 200}, &clicks);
    // The button spans x 700 to 900 on the content, while the view ends at x = 600.
    Tap({800, 300});  // on the screen, but outside the view's mask
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(engine::EventSystem::IsPointerOverUIElement({800, 300}));
    // Shifted by -400 the button covers x 300 to 500, inside the view, and the same button now
    // takes the tap.
    content->SetAnchoredPosition({-400, 0});
    Tap({400, 300});
    EXPECT_EQ(clicks, 1);
}

class ScrollSnapTest : public ScrollTest {
protected:
    void SetUp() override {
        ScrollTest::SetUp();
        // The content starts only one page wide; the snap component has to widen it to fit the
        // pages it finds.
        Build(1080, 1);
        for (int i = 0; i < 3; ++i)
            RectTransform::CreateObject(e.scene(), "Page" + std::to_string(i), content)
                ->gameObject()
                ->AddComponent<engine::Image>();
        auto* dots = RectTransform::CreateObject(e.scene(), "Dots", root);
        for (int i = 0; i < 3; ++i)
            dotToggles.push_back(RectTransform::CreateObject(e.scene(), "Dot", dots)
                                     ->gameObject()
                                     ->AddComponent<engine::Toggle>());
        snap = view->gameObject()->AddComponent<ScrollSnap>();
        snap->SetPagination(&dots->transform());
        snap->onPageChanged.Subscribe([this](int p) { pages.push_back(p); });
        // The frame lets the snap component lay out the pages before a test looks at them.
        // Settling on the first page reports no change, as the tests expect the list to start with
        // their own moves.
        Step();
    }
    ScrollSnap* snap = nullptr;
    std::vector<int> pages;
    std::vector<engine::Toggle*> dotToggles;
};

TEST_F(ScrollSnapTest, PagesAreLaidSideBySide) {
    EXPECT_EQ(snap->pageCount(), 3);
    EXPECT_NEAR(content->rect().width, 3240, 1e-3f);
    auto* page1 = content->transform().GetChild(1)->gameObject()->GetComponent<RectTransform>();
    Rect r = page1->CanvasRect();
    EXPECT_NEAR(r.x, 1080, 1e-3f);
    EXPECT_NEAR(r.width, 1080, 1e-3f);
    EXPECT_NEAR(r.height, 600, 1e-3f);
    EXPECT_EQ(snap->currentPage(), 0);
    EXPECT_TRUE(dotToggles[0]->isOn());
}

TEST_F(ScrollSnapTest, SwipeTurnsOnePageAndShortDragSnapsBack) {
    Drag({800, 300}, {500, 300}, 3);  // 300 px: more than 15 % of a page
    // The target and the event come at the release, while currentPage is checked only after the
    // slide has ended.
    EXPECT_EQ(snap->targetPage(), 1);
    EXPECT_EQ(pages, std::vector<int>{1});
    Step(60);
    EXPECT_FALSE(snap->isSnapping());
    EXPECT_EQ(snap->currentPage(), 1);
    EXPECT_NEAR(content->anchoredPosition().x, -1080, 1e-2f);
    EXPECT_TRUE(dotToggles[1]->isOn());
    EXPECT_FALSE(dotToggles[0]->isOn());

    // 100 px is about 9 % of the 1080 wide page, so the view returns to page 1 and no second event
    // is recorded.
    Drag({500, 300}, {600, 300}, 2);  // 100 px back: not enough
    Step(60);
    EXPECT_EQ(snap->currentPage(), 1);
    EXPECT_NEAR(content->anchoredPosition().x, -1080, 1e-2f);
    EXPECT_EQ(pages, std::vector<int>{1});
}

TEST_F(ScrollSnapTest, CodeMovesBetweenPagesWithinRange) {
    // With true as the second argument the jump is immediate: the page and the scroll position are
    // right without a frame in between.
    snap->GoToPage(2, true);
    EXPECT_EQ(snap->currentPage(), 2);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1, 1e-5f);
    snap->NextPage();  // already last
    snap->PreviousPage();
    EXPECT_EQ(snap->targetPage(), 1);
    EXPECT_EQ(snap->currentPage(), 2);  // still sliding
    Step(60);
    EXPECT_EQ(snap->currentPage(), 1);
    snap->GoToPage(-4);
    // The request for -4 is clamped to page 0 and reported at once. NextPage on the last page left
    // no entry. The extra parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ(pages, (std::vector<int>{2, 1, 0}));

    // A page added later is laid out by itself.
    RectTransform::CreateObject(e.scene(), "Page3", content)->gameObject()->AddComponent<engine::Image>();
    Step();
    EXPECT_EQ(snap->pageCount(), 4);
    EXPECT_NEAR(content->rect().width, 4320, 1e-3f);
}

}  // namespace
