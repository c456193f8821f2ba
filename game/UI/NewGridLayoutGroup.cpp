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

void NewGridLayoutGroup::UpdateCellSize() {
    if (constraint == Constraint::Flexible || constraintCount <= 0) return;
    engine::Vector2 size = RectSize();
    float ph = static_cast<float>(padding.horizontal()), pv = static_cast<float>(padding.vertical());
    float count = static_cast<float>(constraintCount);
    float n = static_cast<float>(children.size());
    engine::Vector2 cell = cellSize;
    if (constraint == Constraint::FixedColumnCount) {
        cell.x = (size.x - ph - spacing.x * (count - 1)) / count;
        switch (m_OffAxisScaling) {
            case OffAxisCellSize::Count:
                if (m_OffAxisCount > 0) {
                    float k = static_cast<float>(m_OffAxisCount);
                    cell.y = (size.y - pv - spacing.y * (k - 1)) / k;
                }
                break;
            case OffAxisCellSize::Flexible: {
                float r = std::ceil(n / count);
                if (r > 0) cell.y = (size.y - pv - (r - 1) * spacing.y) / r;
                break;
            }
            default:
                cell.y = cell.x * m_OffAxisAspectRatio;
                break;
        }
    } else {
        cell.y = (size.y - pv - spacing.y * (count - 1)) / count;
        switch (m_OffAxisScaling) {
            case OffAxisCellSize::Count:
                if (m_OffAxisCount > 0) {
                    float k = static_cast<float>(m_OffAxisCount);
                    cell.x = (size.x - ph - spacing.x * (k - 1)) / k;
                }
                break;
            case OffAxisCellSize::Flexible: {
                float c = std::ceil(n / count);
                if (c > 0) cell.x = (size.x - ph - (c - 1) * spacing.x) / c;
                break;
            }
            default:
                cell.x = cell.y * m_OffAxisAspectRatio;
                break;
        }
    }
    cellSize = cell;
}

}  // namespace game
