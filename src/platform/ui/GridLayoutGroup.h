#pragma once
// Children in equal cells, row by row from the top-left. Every child is sized to the cell.
#include "platform/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint {
        Flexible = 0,          // as many columns as fit the width
        FixedColumnCount = 1,  // constraintCount columns
        FixedRowCount = 2,     // constraintCount rows (rows still fill first)
    };

    Vec2 cellSize() const { return cellSize_; }
    void SetCellSize(Vec2 s) {
        cellSize_ = glm::max(s, Vec2(0));
        Transform::NoteLayoutChange();
    }
    Vec2 spacing() const { return spacing_; }
    void SetSpacing(Vec2 s) {
        spacing_ = s;
        Transform::NoteLayoutChange();
    }
    Constraint constraint() const { return constraint_; }
    void SetConstraint(Constraint c) {
        constraint_ = c;
        Transform::NoteLayoutChange();
    }
    int constraintCount() const { return constraintCount_; }
    void SetConstraintCount(int n) {
        constraintCount_ = n < 1 ? 1 : n;
        Transform::NoteLayoutChange();
    }

    // Columns and rows the current children take.
    int ColumnCount() const;
    int RowCount() const;

protected:
    void LayoutChildren() override;

private:
    int Columns(int childCount) const;

    Vec2 cellSize_{100, 100};
    Vec2 spacing_{0, 0};
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

}  // namespace engine
