/*
 * Places children in equal cells, ignoring their own sizes. CalculateSizes reports the room the
 * grid wants, and SetLayout turns each child's index into a column and row and sets its position
 * and size. Both take their counts from the constraint, or from FittingCount when it is flexible.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/fields.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void GridLayoutGroup::Reflect(Fields& f) {
    LayoutGroup::Reflect(f);
    f("cellSize", cellSize_);
    f("spacing", spacing_);
    f("startCorner", startCorner_);
    f("startAxis", startAxis_);
    f("constraint", constraint_);
    f("constraintCount", constraintCount_);
}

namespace {
// Rounds up for positive b, so a part-filled line counts: 7 over 3 gives 3. A b of zero or less
// gives a, avoiding a division by zero.
int CeilDiv(int a, int b) {
    return b <= 0 ? a : (a + b - 1) / b;
}
}  // namespace

float GridLayoutGroup::SizeFor(int axis, int cells) const {
    const float pad = static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
    // Every cell brings a spacing and the surplus one is taken off: padding 10, cells of 100,
    // spacing 5 and 3 cells give 10 + 315 - 5 = 320.
    return pad + (cellSize_[axis] + spacing_[axis]) * static_cast<float>(cells) - spacing_[axis];
}

int GridLayoutGroup::FittingCount(int axis) {
    const float size = rectTransform()->rect().size()[axis];
    const float pad = static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
    const float step = cellSize_[axis] + spacing_[axis];
    // A step of zero or less cannot be divided by meaningfully; one cell is assumed.
    if (step <= 0) return 1;
    // The inverse of SizeFor, adding back the spacing the last cell lacks: (320 - 10 + 5) / 105
    // gives 3. The small extra keeps rounding from losing a cell that fits exactly.
    return std::max(1, static_cast<int>(std::floor((size - pad + spacing_[axis] + 0.001f) / step)));
}

LayoutSizes GridLayoutGroup::CalculateSizes(int axis) {
    const int n = static_cast<int>(rectChildren().size());
    LayoutSizes s;
    s.min = MinSize(axis, n);
    s.preferred = s.min;
    // A flexible grid prefers a roughly square shape: 7 children ask for 3 columns, while the
    // minimum stays at one.
    if (axis == 0 && constraint_ == Constraint::Flexible)
        s.preferred = SizeFor(0, std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))))));
    return s;
}

float GridLayoutGroup::MinSize(int axis, int n) {
    if (axis == 0) {
        int columns = 1;
        if (constraint_ == Constraint::FixedColumnCount)
            columns = constraintCount();
        else if (constraint_ == Constraint::FixedRowCount)
            columns = CeilDiv(n, constraintCount());
        return SizeFor(0, std::max(columns, 1));
    }
    // A flexible height depends on the current width through FittingCount(0), so the width must be
    // set before this axis is measured.
    int rows;
    if (constraint_ == Constraint::FixedColumnCount)
        rows = CeilDiv(n, constraintCount());
    else if (constraint_ == Constraint::FixedRowCount)
        rows = constraintCount();
    else
        rows = CeilDiv(n, FittingCount(0));
    return SizeFor(1, std::max(rows, 1));
}

void GridLayoutGroup::SetLayout() {
    auto children = rectChildren();
    const int n = static_cast<int>(children.size());
    // From here n is at least 1, which the clamps below need for a valid upper bound.
    if (n == 0) return;
    int countX, countY;
    if (constraint_ == Constraint::FixedColumnCount) {
        countX = constraintCount();
        countY = CeilDiv(n, countX);
    } else if (constraint_ == Constraint::FixedRowCount) {
        countY = constraintCount();
        countX = CeilDiv(n, countY);
    } else {
        countX = FittingCount(0);
        countY = FittingCount(1);
    }
    // The corner's value is read as two flags: 3 gives 1 and 1, mirroring both axes.
    const int cornerX = static_cast<int>(startCorner_) % 2;
    const int cornerY = static_cast<int>(startCorner_) / 2;
    int perLine, actualX, actualY;
    if (startAxis_ == Axis::Horizontal) {
        perLine = countX;
        // Only cells in use count towards the block that gets aligned: room for 5 columns with 3
        // children gives 3.
        actualX = std::clamp(countX, 1, n);
        actualY = std::clamp(countY, 1, CeilDiv(n, perLine));
    } else {
        perLine = countY;
        actualY = std::clamp(countY, 1, n);
        actualX = std::clamp(countX, 1, CeilDiv(n, perLine));
    }
    const Vector2 required(actualX * cellSize_.x + (actualX - 1) * spacing_.x,
                           actualY * cellSize_.y + (actualY - 1) * spacing_.y);
    const Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    for (int i = 0; i < n; ++i) {
        int x, y;
        if (startAxis_ == Axis::Horizontal) {
            // With 3 per line, child 4 lands in column 1, row 1.
            x = i % perLine;
            y = i / perLine;
        } else {
            x = i / perLine;
            y = i % perLine;
        }
        // Mirrors within the used columns: of 3, column 0 becomes 2.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        SetChildAlongAxis(*children[static_cast<size_t>(i)], 0, start.x + (cellSize_.x + spacing_.x) * x,
                          cellSize_.x);
        SetChildAlongAxis(*children[static_cast<size_t>(i)], 1, start.y + (cellSize_.y + spacing_.y) * y,
                          cellSize_.y);
    }
}

}  // namespace engine
