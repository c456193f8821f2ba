/*
 * Reports a width and an estimated height to the layout system, then places the children in one or
 * two columns. Both steps ask Columns() afresh, so they agree as long as the width does not change
 * between them.
 */
#include "game/UI/FlexibleVerticalLayout.h"

#include <algorithm>
#include <cmath>

namespace game {

// With the default minimum of 200, a width of 399 gives one column and 400 gives two.
int FlexibleVerticalLayout::Columns() const { return RectSize().x >= 2 * minColumnWidth ? 2 : 1; }

void FlexibleVerticalLayout::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    ReportSize();
}

void FlexibleVerticalLayout::ReportSize() {
    int k = Columns();
    float w = RectSize().x;
    SetLayoutInputForAxis(w, w, -1, 0);
    float h = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        int row = k == 2 ? static_cast<int>(i) / 2 : static_cast<int>(i);
        // Each child is counted as if the rows above it were equally tall: heights 40 and 60 with
        // spacing 10 in one column report 130.
        h = std::max(h, (children[i]->rect().height + spacing) * static_cast<float>(row + 1));
    }
    float reported = std::max(0.0f, h - spacing);
    SetLayoutInputForAxis(reported, reported, -1, 1);
}

void FlexibleVerticalLayout::Place() {
    int k = Columns();
    int m = static_cast<int>(children.size());
    // Also keeps perColumn from being zero in the division below.
    if (m == 0) return;
    engine::Vector2 size = RectSize();
    float columnWidth = (size.x - spacing * static_cast<float>(k - 1)) / static_cast<float>(k);
    float expanded = 0;
    if (expandHeight) {
        int perColumn = static_cast<int>(std::ceil(static_cast<float>(m) / static_cast<float>(k)));
        expanded = (size.y - spacing * static_cast<float>(m / k)) / static_cast<float>(perColumn);
    }
    float columnHeight[2] = {0, 0};
    for (int i = 0; i < m; ++i) {
        engine::RectTransform* child = children[static_cast<size_t>(i)];
        // Children alternate, 0, 2, 4 left and 1, 3, 5 right, and each column keeps its own
        // running height.
        int col = i % k;
        float h = expandHeight ? expanded : child->rect().height;
        float x = (columnWidth + spacing) * static_cast<float>(col) + static_cast<float>(padding.left);
        SetChildAlongAxis(child, 0, x, columnWidth);
        // Passed negated: the children stack upward from the group's top edge.
        SetChildAlongAxis(child, 1, -(static_cast<float>(padding.top) + columnHeight[col]), h);
        columnHeight[col] += h + spacing;
    }
}

}  // namespace game
