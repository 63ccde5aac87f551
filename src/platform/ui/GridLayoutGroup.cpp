/*
 * Places children in equal cells, filling each row before the next. Columns settles the column
 * count, and the row count follows from it by rounding up. LayoutChildren then sizes the whole
 * block, optionally fits the box to it, and aligns the block inside the padding.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace engine {

int GridLayoutGroup::Columns(int n) const {
    if (n <= 0) return 0;
    switch (constraint_) {
        case Constraint::FixedColumnCount:
            return std::min(constraintCount_, n);
        case Constraint::FixedRowCount:
            // Rounds up: 7 children in 3 rows need 3 columns. Fewer rows than asked can result, as
            // 5 children with a count of 4 give 2 columns and 3 rows.
            return (n + constraintCount_ - 1) / constraintCount_;
        case Constraint::Flexible:
        default: {
            RectTransform* self = box();
            if (!self) return 1;
            float inner = self->rect().width - padding().left - padding().right;
            float step = cellSize_.x + spacing_.x;
            // The last column has no gap after it, hence the extra spacing: width 320 with cells
            // of 100 and gaps of 10 gives 330 / 110 = 3. The small addition keeps rounding error
            // from losing a column.
            int fit = step > 0 ? static_cast<int>(std::floor((inner + spacing_.x) / step + 1e-4f)) : n;
            return std::clamp(fit, 1, n);
        }
    }
}

int GridLayoutGroup::ColumnCount() const { return Columns(static_cast<int>(ChildBoxes().size())); }

int GridLayoutGroup::RowCount() const {
    int n = static_cast<int>(ChildBoxes().size());
    int cols = Columns(n);
    return cols > 0 ? (n + cols - 1) / cols : 0;
}

void GridLayoutGroup::LayoutChildren() {
    RectTransform* self = box();
    auto children = ChildBoxes();
    const int n = static_cast<int>(children.size());
    const int cols = Columns(n);
    const int rows = cols > 0 ? (n + cols - 1) / cols : 0;
    const RectOffset& pad = padding();
    Vec2 block(cols * cellSize_.x + std::max(cols - 1, 0) * spacing_.x,
               rows * cellSize_.y + std::max(rows - 1, 0) * spacing_.y);
    // Must come before the inner size is read, or the alignment would use the old box.
    if (fitToChildren()) {
        if (constraint_ == Constraint::FixedRowCount)
            self->SetSizeAlongAxis(0, block.x + pad.left + pad.right);
        else
            self->SetSizeAlongAxis(1, block.y + pad.top + pad.bottom);
    }
    Vec2 inner = self->rect().size() - Vec2(pad.left + pad.right, pad.top + pad.bottom);
    float x0 = pad.left + (inner.x - block.x) * HorizontalFactor(childAlignment());
    float y0 = pad.top + (inner.y - block.y) * VerticalFactorFromTop(childAlignment());
    for (int i = 0; i < n; ++i) {
        // The column count is 0 only without children, when this loop does not run.
        int col = i % cols, row = i / cols;
        PlaceChild(children[i], x0 + col * (cellSize_.x + spacing_.x), y0 + row * (cellSize_.y + spacing_.y), cellSize_);
    }
}

}  // namespace engine
