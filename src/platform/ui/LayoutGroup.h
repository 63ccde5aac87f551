#pragma once
// Base of the layout groups: they place (and size) their active children inside
// their own box, less the padding. A layout group re-lays its subtree after the
// updates of any frame in which something it reads may have changed (see
// Transform::layoutVersion), and Rebuild() does it at once for code that reads positions right
// after adding children. Children placed by a group are anchored to its
// top-left corner; their pivots are kept.
#include <vector>

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/math/MathTypes.h"
#include "platform/ui/TextAnchor.h"

namespace engine {

class RectTransform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;  // canvas units
};

class LayoutGroup : public Component {
public:
    LayoutGroup() { placesChildren_ = true; }

    const RectOffset& padding() const { return padding_; }
    void SetPadding(const RectOffset& p) {
        padding_ = p;
        Transform::NoteLayoutChange();
    }
    // Where the children sit when they do not fill the box.
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor a) {
        childAlignment_ = a;
        Transform::NoteLayoutChange();
    }
    // On: the group's own box grows or shrinks along its layout axis to wrap the
    // children (a scroll view's content usually wants this).
    bool fitToChildren() const { return fitToChildren_; }
    void SetFitToChildren(bool on) {
        fitToChildren_ = on;
        Transform::NoteLayoutChange();
    }

    // Lays out every layout group below this one (deepest first), then this one.
    void Rebuild();

    void Awake() override;
    void Start() override { Rebuild(); }
    void LateUpdate() override;

protected:
    virtual void LayoutChildren() = 0;
    RectTransform* box() const;
    // Active children with a RectTransform, in sibling order.
    std::vector<RectTransform*> ChildBoxes() const;
    // Puts `child` at (x, y) from our box's top-left corner (y downward) with the given size.
    void PlaceChild(RectTransform* child, float x, float yFromTop, Vec2 size) const;

private:
    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    bool fitToChildren_ = false;
    std::uint64_t laidOutAt_ = 0;  // layout version after this group's last pass
};

}  // namespace engine
