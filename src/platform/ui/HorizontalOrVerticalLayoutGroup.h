#pragma once
// Shared core of the row and column layouts: children one after another along
// the layout axis, `spacing` apart, aligned inside the padded box.
#include "platform/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return spacing_; }
    void SetSpacing(float s) {
        spacing_ = s;
        Transform::NoteLayoutChange();
    }
    // Width: along a row, share the free width out among the children; across a column, fill the width.
    bool childForceExpandWidth() const { return expandWidth_; }
    void SetChildForceExpandWidth(bool on) {
        expandWidth_ = on;
        Transform::NoteLayoutChange();
    }
    // Height: the same for the other axis.
    bool childForceExpandHeight() const { return expandHeight_; }
    void SetChildForceExpandHeight(bool on) {
        expandHeight_ = on;
        Transform::NoteLayoutChange();
    }

protected:
    // axis 0 lays out a row (left to right), axis 1 a column (top to bottom).
    void LayoutAlong(int axis);

private:
    float spacing_ = 0;
    bool expandWidth_ = false;
    bool expandHeight_ = false;
};

}  // namespace engine
