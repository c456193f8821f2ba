/*
 * Derives the grid's cell size from the group's size before the base class places anything. Both
 * layout passes recompute it first, so each works with a size that fits the current rectangle. The
 * constrained axis is solved first because the other axis may depend on its result.
 */
#include "game/UI/NewGridLayoutGroup.h"

#include <cmath>

namespace game {

void NewGridLayoutGroup::SetLayoutHorizontal() {
    UpdateCellSize();
    GridLayoutGroup::SetLayoutHorizontal();
}

void NewGridLayoutGroup::SetLayoutVertical() {
    UpdateCellSize();
    GridLayoutGroup::SetLayoutVertical();
}

// A flexible constraint or a count of zero or less leaves cellSize alone, which also keeps the
// divisions below from dividing by zero.
void NewGridLayoutGroup::UpdateCellSize() {
    if (constraint == Constraint::Flexible || constraintCount <= 0) return;
    engine::Vector2 size = RectSize();
    float ph = static_cast<float>(padding.horizontal()), pv = static_cast<float>(padding.vertical());
    float count = static_cast<float>(constraintCount);
    float n = static_cast<float>(children.size());
    engine::Vector2 cell = cellSize;
    // Splits one axis into k cells with k - 1 gaps between them.
    auto fit = [](float avail, float pad, float gap, float k) { return (avail - pad - gap * (k - 1)) / k; };
    // The free axis, from the constrained one: a fixed count, as many lines as the children need, or an aspect.
    auto offAxis = [&](float avail, float pad, float gap, float constrained, float current) {
        switch (m_OffAxisScaling) {
            case OffAxisCellSize::Count:
                return m_OffAxisCount > 0 ? fit(avail, pad, gap, static_cast<float>(m_OffAxisCount)) : current;
            case OffAxisCellSize::Flexible: {
                // Seven children at three per line need ceil(7 / 3) = 3 lines; no children give 0
                // lines, and the current size is kept.
                float lines = std::ceil(n / count);
                return lines > 0 ? fit(avail, pad, gap, lines) : current;
            }
            default:
                return constrained * m_OffAxisAspectRatio;
        }
    };
    if (constraint == Constraint::FixedColumnCount) {
        cell.x = fit(size.x, ph, spacing.x, count);
        cell.y = offAxis(size.y, pv, spacing.y, cell.x, cell.y);
    } else {
        cell.y = fit(size.y, pv, spacing.y, count);
        cell.x = offAxis(size.x, ph, spacing.x, cell.y, cell.x);
    }
    cellSize = cell;
}

}  // namespace game
