/*
 * Checks where the horizontal, vertical and grid layout groups place their children, against
 * canvas rectangles worked out by hand. A test builds a box, adds a group, fills it through
 * Children, then either calls Rebuild for an immediate result or uses Step to let a frame do the
 * layout. Canvas y grows upwards while children fill from the top, so expected y values count down
 * from the parent's top edge. Padding is given as left, right, top, bottom.
 */
#include <gtest/gtest.h>

#include "support/ExpectNear.h"

#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/VerticalLayoutGroup.h"

using engine::Rect;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vec2;

namespace {

using burltest::ExpectRect;

class LayoutTest : public uitest::UiFixture {
protected:
    // The result is in creation order, which is also the layout order until a test moves siblings.
    // A second call on the same parent starts again at Item0, so tests hold on to the pointers
    // instead of looking items up by name.
    std::vector<RectTransform*> Children(RectTransform* parent, int n, Vec2 size) {
        std::vector<RectTransform*> out;
        for (int i = 0; i < n; ++i) {
            auto* c = RectTransform::CreateObject(e.scene(), "Item" + std::to_string(i), parent);
            c->SetSizeDelta(size);
            c->SetAnchoredPosition({333, -777});  // wherever: the group decides
            out.push_back(c);
        }
        return out;
    }
};

TEST_F(LayoutTest, HorizontalRowWithPaddingSpacingAndAlignment) {
    auto* row = Box("Row", nullptr, {100, 100}, {500, 200});
    auto* g = row->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    g->SetPadding({10, 20, 30, 40});
    g->SetSpacing(5);
    auto items = Children(row, 3, {100, 50});
    // The odd size shows that slots follow each child's own width: the third one starts at 110 +
    // 100 + 5 + 60 + 5 = 280.
    items[1]->SetSizeDelta({60, 80});
    items[1]->SetPivot({1, 0});  // pivots are kept; the box still lands in its slot

    g->Rebuild();
    // Upper-left: from x = 110, top at 300 - 30 = 270.
    ExpectRect(items[0]->CanvasRect(), {110, 220, 100, 50});
    // Tops line up at 270, so this 80 high child reaches down to 190 while its 50 high neighbours
    // stop at 220.
    ExpectRect(items[1]->CanvasRect(), {215, 190, 60, 80});
    ExpectRect(items[2]->CanvasRect(), {280, 220, 100, 50});

    // Centred: the 270 wide row sits in the middle of the 470 wide inner box; each child
    // is centred on the 130 high inner box.
    g->SetChildAlignment(TextAnchor::MiddleCenter);
    g->Rebuild();
    // Half of the free width, (470 - 270) / 2 = 100, goes to the left of the row: 110 + 100 = 210.
    // The inner box spans y 140 to 270 with its centre at 205, which gives 205 - 25 = 180 here and
    // 205 - 40 = 165 for the taller child.
    ExpectRect(items[0]->CanvasRect(), {210, 180, 100, 50});
    ExpectRect(items[1]->CanvasRect(), {315, 165, 60, 80});

    // An inactive child is skipped and the others close up.
    items[1]->gameObject()->SetActive(false);
    g->SetChildAlignment(TextAnchor::UpperLeft);
    g->Rebuild();
    // The hidden child gives up its spacing as well as its width: 110 + 100 + 5 = 215.
    ExpectRect(items[2]->CanvasRect(), {215, 220, 100, 50});
}

TEST_F(LayoutTest, VerticalColumnExpandsAndFitsItsChildren) {
    auto* col = Box("Column", nullptr, {0, 0}, {300, 1000});
    auto* g = col->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    g->SetSpacing(10);
    g->SetChildForceExpandWidth(true);
    auto items = Children(col, 2, {100, 100});
    g->Rebuild();
    ExpectRect(items[0]->CanvasRect(), {0, 900, 300, 100});
    // Only the width is stretched to 300; the height stays 100, so this child starts at 1000 - 100
    // - 10 - 100 = 790.
    ExpectRect(items[1]->CanvasRect(), {0, 790, 300, 100});

    // Wrapping the children: the column shrinks to 210 high, keeping its bottom-left pivot.
    g->SetFitToChildren(true);
    g->SetPadding({0, 0, 5, 5});
    g->Rebuild();
    // Two children of 100, one gap of 10 and 5 + 5 of padding make 220. The width is not wrapped,
    // and the last child rests on the bottom padding at y = 5.
    ExpectRect(col->CanvasRect(), {0, 0, 300, 220});
    ExpectRect(items[1]->CanvasRect(), {0, 5, 300, 100});
}

TEST_F(LayoutTest, LayoutRunsEveryFrameWithoutBeingAsked) {
    auto* row = Box("Row", nullptr, {0, 0}, {1000, 100});
    row->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    auto items = Children(row, 1, {100, 100});
    Step();
    // The row has already been laid out once, so this child reaches its slot only if a later frame
    // lays out again.
    auto more = Children(row, 1, {100, 100});
    Step();
    ExpectRect(more[0]->CanvasRect(), {100, 0, 100, 100});
}

// A layout that has settled lays out again after any change it reads, on the
// next frame: each case changes one thing after several quiet frames.
TEST_F(LayoutTest, SettledLayoutFollowsEveryChangeItReads) {
    // Before the change the second item starts at x = 100. Afterwards its x is the sum of whatever
    // still precedes it, such as 40 + 100 = 140 with a new item in front.
    struct Case {
        const char* what;
        std::function<void(engine::HorizontalLayoutGroup*, std::vector<RectTransform*>&)> change;
        Rect second;  // where the second item ends up
    };
    const std::vector<Case> cases = {
        {"first item resized", [](auto*, auto& items) { items[0]->SetSizeDelta({150, 100}); }, {150, 0, 100, 100}},
        {"first item hidden", [](auto*, auto& items) { items[0]->gameObject()->SetActive(false); }, {0, 0, 100, 100}},
        {"second item moved by hand", [](auto*, auto& items) { items[1]->SetAnchoredPosition({500, -500}); },
         {100, 0, 100, 100}},
        {"padding", [](auto* g, auto&) { g->SetPadding({20, 0, 0, 0}); }, {120, 0, 100, 100}},
        {"spacing", [](auto* g, auto&) { g->SetSpacing(30); }, {130, 0, 100, 100}},
        {"order swapped", [](auto*, auto& items) { items[1]->transform().SetAsFirstSibling(); }, {0, 0, 100, 100}},
        {"first item taken out", [this](auto*, auto& items) { items[0]->transform().SetParent(&root->transform()); },
         {0, 0, 100, 100}},
        {"item added in front",
         [this](auto*, auto& items) {
             auto* front = RectTransform::CreateObject(e.scene(), "Front", items[0]->parentRect());
             front->SetSizeDelta({40, 100});
             front->transform().SetAsFirstSibling();
         },
         {140, 0, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh row per case keeps the changes from adding up. The item that one case moves to
        // the root outlives its row, but it is in no later row and so shifts nothing.
        auto* row = Box(std::string("Row ") + c.what, nullptr, {0, 0}, {1000, 100});
        auto* group = row->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
        group->SetChildForceExpandWidth(false);
        auto items = Children(row, 2, {100, 100});
        Step(3);
        ExpectRect(items[1]->CanvasRect(), {100, 0, 100, 100});
        c.change(group, items);
        Step();
        ExpectRect(items[1]->CanvasRect(), c.second);
        engine::Destroy(row->gameObject());
        Step();
    }
}

TEST_F(LayoutTest, GridFillsRowsOfCells) {
    auto* page = Box("Page", nullptr, {0, 0}, {700, 1000});
    auto* g = page->gameObject()->AddComponent<engine::GridLayoutGroup>();
    g->SetCellSize({200, 150});
    g->SetSpacing({20, 10});
    g->SetPadding({10, 10, 10, 10});
    // The 1 x 1 size must not show in the results, because the grid gives each child the cell
    // size.
    auto items = Children(page, 5, {1, 1});
    g->Rebuild();
    // (680 + 20) / 220 = 3 columns fit.
    EXPECT_EQ(g->ColumnCount(), 3);
    EXPECT_EQ(g->RowCount(), 2);
    ExpectRect(items[0]->CanvasRect(), {10, 840, 200, 150});
    ExpectRect(items[2]->CanvasRect(), {450, 840, 200, 150});
    // The fourth item wraps to the second row, one cell and one gap lower: 840 - 150 - 10 = 680.
    ExpectRect(items[3]->CanvasRect(), {10, 680, 200, 150});

    g->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    g->SetConstraintCount(2);
    g->SetChildAlignment(TextAnchor::UpperCenter);
    g->Rebuild();
    EXPECT_EQ(g->RowCount(), 3);
    // Two columns are 420 wide, centred in the 680 inner width: x = 10 + 130.
    ExpectRect(items[1]->CanvasRect(), {360, 840, 200, 150});
    // The fifth item is alone in the third row yet keeps the first column's x, so the grid is
    // centred as a block and not row by row. Its y is 840 - 2 * 160 = 520.
    ExpectRect(items[4]->CanvasRect(), {140, 520, 200, 150});
}

TEST_F(LayoutTest, NestedGroupsLayOutInsideOut) {
    auto* list = Box("List", nullptr, {0, 0}, {400, 1000});
    auto* outer = list->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    outer->SetSpacing(10);
    auto* row = RectTransform::CreateObject(e.scene(), "Row", list);
    row->SetSizeDelta({400, 1});
    auto* inner = row->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    inner->SetChildForceExpandHeight(false);
    auto* innerFit = row->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    // Two groups on one object would both arrange the same children; with this one disabled, the
    // expected row follows the horizontal group alone.
    innerFit->SetEnabled(false);
    Children(row, 2, {50, 50});
    auto* below = Children(list, 1, {400, 100})[0];
    // The row wraps its children horizontally; with a fixed height of 80 the item below starts 90 lower.
    row->SetSizeDelta({400, 80});
    inner->SetFitToChildren(true);
    // Only the outer group is rebuilt and no frame runs, yet the row must come out 50 + 50 = 100
    // wide. Its height stays 80, as the horizontal group wraps along x only, and the item below
    // starts at 1000 - 80 - 10 - 100 = 810.
    outer->Rebuild();
    ExpectRect(row->CanvasRect(), {0, 920, 100, 80});
    ExpectRect(below->CanvasRect(), {0, 810, 400, 100});
}

}  // namespace
