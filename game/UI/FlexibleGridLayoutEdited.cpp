/*
 * Chooses row and column counts from the active children, derives a cell size from the rectangle,
 * then positions and scales the group's children one by one. The order matters: the counts feed
 * the cell size, and both feed the positions. Results are kept in rows, columns and cellSize, so
 * whatever a pass does not recompute carries over.
 */
#include "game/UI/FlexibleGridLayoutEdited.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"

namespace game {

void FlexibleGridLayoutEdited::CalculateLayoutInputVertical() {
    int m = static_cast<int>(children.size());
    int n = 0;
    // Active children decide the grid's shape, while the placement loop below runs over the whole
    // children list.
    for (engine::Transform* c : transform()->children())
        if (c->gameObject()->activeInHierarchy()) ++n;
    auto ceilDiv = [](float a, float b) { return static_cast<int>(std::ceil(a / b)); };
    float fn = static_cast<float>(n);
    switch (fitType) {
        case FitType::Width:
            fitX = fitY = true;
            rows = columns = static_cast<int>(std::ceil(std::sqrt(fn)));
            rows = ceilDiv(fn, static_cast<float>(columns));
            break;
        case FitType::Height:
            fitX = fitY = true;
            rows = columns = static_cast<int>(std::ceil(std::sqrt(fn)));
            columns = ceilDiv(fn, static_cast<float>(rows));
            break;
        case FitType::FixedRows:
            if (rows > 0) columns = ceilDiv(fn, static_cast<float>(rows));
            break;
        case FitType::FixedColumns:
            if (columns > 0) rows = ceilDiv(fn, static_cast<float>(columns));
            break;
        case FitType::FixedBoth:
            break;
        case FitType::Uniform:
        default:
            fitX = fitY = true;
            rows = columns = static_cast<int>(std::ceil(std::sqrt(fn)));
            // With maintainAspect the grid stays square, so five children get 3 by 3; without it
            // they get 3 columns by 2 rows.
            if (!maintainAspect && columns > 0) {
                rows = ceilDiv(fn, static_cast<float>(columns));
                columns = rows > 0 ? ceilDiv(fn, static_cast<float>(rows)) : columns;
            }
            break;
    }
    // An empty grid still needs one row and one column to divide by.
    columns = std::max(1, columns);
    rows = std::max(1, rows);

    engine::Rect r = rectTransform()->rect();
    float W = r.width, H = r.height;
    float cols = static_cast<float>(columns), rws = static_cast<float>(rows);
    // Gaps and padding come off first: 320 wide, 3 columns, spacing 10 and no padding give (320 -
    // 20) / 3 = 100.
    float A = W / cols - spacing.x / cols * (cols - 1) - static_cast<float>(padding.left) / cols - static_cast<float>(padding.right) / cols;
    float B = H / rws - spacing.y / rws * (rws - 1) - static_cast<float>(padding.top) / rws - static_cast<float>(padding.bottom) / rws;
    float cx = alignment == Alignment::Horizontal ? A : B;
    float cy = alignment == Alignment::Horizontal ? B : A;
    // A rectangle too small for its gaps and padding gives zero or less, and the previous cell
    // size then stays.
    if (fitX && cx > 0) cellSize.x = cx;
    if (fitY && cy > 0) cellSize.y = cy;

    int L = alignment == Alignment::Horizontal ? columns : rows;
    int anchor = static_cast<int>(childAlignment);
    for (int i = 0; i < m; ++i) {
        int c = i / L;
        int d = i % L;
        float nudge = 0;
        if (NudgeLastItemsOver && c == m / L) {
            if (alignment == Alignment::Horizontal) {
                int rest = m % columns;
                if (rest != 0) nudge = (cellSize.x + static_cast<float>(padding.left)) / static_cast<float>(rest);
            } else {
                nudge = (cellSize.x + static_cast<float>(padding.left)) * 0.5f;
            }
        }
        float x = nudge + spacing.x * static_cast<float>(d) + cellSize.x * static_cast<float>(d) + static_cast<float>(padding.left);
        // True when the row's last slot lies past the last child: with 5 children in 3 columns,
        // row 1 ends at slot 5, so children 3 and 4 shift by half a cell.
        bool incomplete = (c + 1) * columns - 1 >= m;
        if (d < columns - 1 && rows >= 2 && incomplete && fitType == FitType::Uniform) x += cx * 0.5f;
        float y = spacing.y * static_cast<float>(c) + cellSize.y * static_cast<float>(c) + static_cast<float>(padding.top);
        // The anchor packs both axes: 5 gives h = 2 (right) and v = 1 (middle).
        int h = anchor % 3, v = anchor / 3;
        if (h == 1) x += (spacing.x + (W - (cellSize.x + spacing.x) * cols)) * 0.5f;
        // Mirrors the position, so the first child of a line ends up rightmost.
        if (h == 2) x = W - (x + cellSize.x);
        if (v == 1) y += (spacing.y + (H - (cellSize.y + spacing.y) * rws)) * 0.5f;
        if (v == 2) y = H - (y + cellSize.y);
        engine::RectTransform* child = children[static_cast<size_t>(i)];
        SetChildAlongAxis(child, 0, x, cellSize.x);
        SetChildAlongAxis(child, 1, y, cellSize.y);
        // Written on every pass, so the enlargement is undone once the children outnumber the
        // columns.
        float s = ScaleSmallBoxes && m <= columns ? 1.5f : 1.0f;
        child->SetLocalScale({s, s, s});
    }
}

}  // namespace game
