/*
 * Lays out children in a grid of equal cells by first choosing a column and row count, then
 * turning each child's index into a cell. GridShape is the one source of that shape: PreferredSize
 * uses it to report how large the content is, and Arrange uses it to position children, so
 * measuring and placing agree. Both subtract the padding from the group's last rectangle before
 * asking for the shape.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

void GridLayoutGroup::GridShape(int count, Vector2 inner, int& columns, int& rows) const {
    // A row of k cells has k - 1 gaps, so one gap is added to the length before dividing by cell
    // plus gap. With length 320, cell 100 and gap 10 this is 330 / 110 = 3. The 0.001 keeps
    // rounding error from dropping a cell that fits exactly.
    auto fit = [](float length, float cell, float gap) {
        if (cell + gap <= 0)
            return 1;
        return std::max(1, static_cast<int>(std::floor((length + gap + 0.001f) / (cell + gap))));
    };
    // An empty group is shaped as if it had one child, and a constraint count below 1 counts as 1,
    // so the divisors stay at least 1.
    const int n = std::max(count, 1);
    auto ceilDiv = [](int a, int b) { return (a + b - 1) / b; };
    const int fixed = std::max(constraintCount, 1);
    switch (constraint) {
        case Constraint::FixedColumnCount:
            columns = fixed;
            rows = ceilDiv(n, columns);
            break;
        case Constraint::FixedRowCount:
            rows = fixed;
            columns = ceilDiv(n, rows);
            break;
        case Constraint::Flexible:
            if (startAxis == Axis::Horizontal) {
                columns = fit(inner.x, cellSize.x, spacing.x);
                rows = ceilDiv(n, columns);
            } else {
                rows = fit(inner.y, cellSize.y, spacing.y);
                columns = ceilDiv(n, rows);
            }
            break;
    }
    // A line is only as long as the cells it holds.
    if (startAxis == Axis::Horizontal)
        columns = std::min(columns, n);
    else
        rows = std::min(rows, n);
}

Vector2 GridLayoutGroup::PreferredSize() {
    const auto count = static_cast<int>(LayoutChildren().size());
    const Rect r = RectTransform::Ensure(gameObject())->lastRect();
    const Vector2 inner{r.width - padding.left - padding.right, r.height - padding.top - padding.bottom};
    int columns = 1, rows = 1;
    GridShape(count, inner, columns, rows);
    // Zero cells make both lengths 0, which leaves the padding alone as the preferred size.
    if (count == 0)
        columns = rows = 0;
    auto length = [](int cells, float cell, float gap) {
        return cells > 0 ? static_cast<float>(cells) * cell + static_cast<float>(cells - 1) * gap : 0.f;
    };
    return {length(columns, cellSize.x, spacing.x) + padding.left + padding.right,
            length(rows, cellSize.y, spacing.y) + padding.top + padding.bottom};
}

void GridLayoutGroup::Arrange(RectTransform* self, const std::vector<RectTransform*>& children) {
    if (children.empty())
        return;
    const Rect r = self->lastRect();
    const Vector2 inner{r.width - padding.left - padding.right, r.height - padding.top - padding.bottom};
    const int n = static_cast<int>(children.size());
    int columns = 1, rows = 1;
    GridShape(n, inner, columns, rows);
    const Vector2 used{static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * spacing.x,
                       static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y};
    const Vector2 align = AlignmentFactors();
    // The grid is aligned as one block; if it is larger than the inner area the difference is
    // negative, and a centred grid overflows both sides equally.
    const Vector2 start{padding.left + (inner.x - used.x) * align.x,
                        padding.top + (inner.y - used.y) * align.y};
    const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        // With 5 children in 3 columns filled by rows, child 3 lands at x 0, y 1; starting from
        // the right mirrors x to 2.
        int x = startAxis == Axis::Horizontal ? i % columns : i / rows;
        int y = startAxis == Axis::Horizontal ? i / columns : i % rows;
        if (fromRight)
            x = columns - 1 - x;
        if (fromBottom)
            y = rows - 1 - y;
        Place(children[static_cast<size_t>(i)],
              {start.x + static_cast<float>(x) * (cellSize.x + spacing.x),
               start.y + static_cast<float>(y) * (cellSize.y + spacing.y)},
              cellSize);
    }
}

}  // namespace engine
