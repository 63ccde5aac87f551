/*
 * Lays children out one after another along either axis, using index 0 for x and 1 for y so that
 * rows and columns share the code. Sizes are gathered first, then the box is fitted, free space
 * shared out, and the children placed.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include <vector>

#include "platform/ui/RectTransform.h"

namespace engine {

void HorizontalOrVerticalLayoutGroup::LayoutAlong(int axis) {
    RectTransform* self = box();
    auto children = ChildBoxes();
    const int cross = 1 - axis;
    const RectOffset& pad = padding();
    // Padding at the start and end of each axis; y runs from the top down.
    const float startPad[2] = {pad.left, pad.top};
    const float endPad[2] = {pad.right, pad.bottom};
    const bool expand[2] = {expandWidth_, expandHeight_};
    const float align[2] = {HorizontalFactor(childAlignment()), VerticalFactorFromTop(childAlignment())};

    const int n = static_cast<int>(children.size());
    std::vector<Vec2> sizes;
    sizes.reserve(children.size());
    float total = 0;
    for (auto* c : children) {
        sizes.push_back(c->rect().size());
        total += sizes.back()[axis];
    }
    if (n > 1) total += spacing_ * static_cast<float>(n - 1);

    if (fitToChildren()) self->SetSizeAlongAxis(axis, total + startPad[axis] + endPad[axis]);
    Vec2 inner = self->rect().size() - Vec2(pad.left + pad.right, pad.top + pad.bottom);

    if (expand[axis] && n > 0 && total < inner[axis]) {
        // Three children of 100 with gaps of 10 take 320; in an inner width of 380 each grows by
        // 20. The total then equals the inner size, so alignment along this axis has no effect.
        float extra = (inner[axis] - total) / static_cast<float>(n);
        for (auto& s : sizes) s[axis] += extra;
        total = inner[axis];
    }
    if (expand[cross])
        for (auto& s : sizes) s[cross] = inner[cross];

    // Children that overflow make the difference negative, so centring spills equally past both
    // ends.
    float along = startPad[axis] + (inner[axis] - total) * align[axis];
    for (int i = 0; i < n; ++i) {
        Vec2 at;
        at[axis] = along;
        at[cross] = startPad[cross] + (inner[cross] - sizes[i][cross]) * align[cross];
        PlaceChild(children[i], at.x, at.y, sizes[i]);
        along += sizes[i][axis] + spacing_;
    }
}

}  // namespace engine
