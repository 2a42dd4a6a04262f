#pragma once
// Places the active children in a grid of equal cells (each child is sized to cellSize), filling
// rows first (startAxis Horizontal) or columns first, from startCorner. The number of columns (or
// rows) is fixed by the constraint, or, when Flexible, as many as fit the group's width (height).
#include <cstdint>

#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner : uint8_t { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis : uint8_t { Horizontal = 0, Vertical = 1 };
    enum class Constraint : uint8_t { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Vector2 cellSize{100, 100};
    Vector2 spacing{};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    Vector2 PreferredSize() override;

protected:
    void Arrange(RectTransform* self, const std::vector<RectTransform*>& children) override;

private:
    // Columns and rows used by `count` children in a group of that inner size.
    void GridShape(int count, Vector2 inner, int& columns, int& rows) const;
};

}  // namespace engine
