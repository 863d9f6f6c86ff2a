#pragma once

#include "engine/core/enum_names.h"
#include "engine/math/vector.h"
#include "engine/ui/layout_group.h"

namespace engine {

// Children in cells of one size, filling rows (or columns) from a start corner. The number of
// columns (or rows) is fixed by the constraint or, when flexible, as many as fit.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner : int { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    ENGINE_ENUM_NAMES_FRIEND(Corner, UpperLeft, UpperRight, LowerLeft, LowerRight)
    enum class Axis : int { Horizontal = 0, Vertical = 1 };
    ENGINE_ENUM_NAMES_FRIEND(Axis, Horizontal, Vertical)
    enum class Constraint : int { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
    ENGINE_ENUM_NAMES_FRIEND(Constraint, Flexible, FixedColumnCount, FixedRowCount)

    void Reflect(Fields& f);

    Vector2 cellSize() const { return cellSize_; }
    void SetCellSize(Vector2 s) { cellSize_ = s; }
    Vector2 spacing() const { return spacing_; }
    void SetSpacing(Vector2 s) { spacing_ = s; }
    Corner startCorner() const { return startCorner_; }
    void SetStartCorner(Corner c) { startCorner_ = c; }
    Axis startAxis() const { return startAxis_; }
    void SetStartAxis(Axis a) { startAxis_ = a; }
    Constraint constraint() const { return constraint_; }
    void SetConstraint(Constraint c) { constraint_ = c; }
    // At least 1 (data may hold any number).
    int constraintCount() const { return constraintCount_ < 1 ? 1 : constraintCount_; }
    void SetConstraintCount(int n) { constraintCount_ = n < 1 ? 1 : n; }

    LayoutSizes CalculateSizes(int axis) override;
    void SetLayout() override;

private:
    int FittingCount(int axis);
    float MinSize(int axis, int children);
    float SizeFor(int axis, int cells) const;

    Vector2 cellSize_{100.0f, 100.0f};
    Vector2 spacing_{0.0f, 0.0f};
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

}  // namespace engine
