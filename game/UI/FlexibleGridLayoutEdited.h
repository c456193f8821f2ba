#pragma once
// A grid that fits its cells to its rectangle by rows and columns; all of
// its work happens in the vertical input pass.
#include "engine/ui/Layout.h"

namespace game {

class FlexibleGridLayoutEdited : public engine::LayoutGroup {
public:
    enum class Alignment { Horizontal = 0, Vertical = 1 };
    enum class FitType { Uniform = 0, Width = 1, Height = 2, FixedRows = 3, FixedColumns = 4, FixedBoth = 5 };

    Alignment alignment = Alignment::Horizontal;
    FitType fitType = FitType::Uniform;
    int columns = 1;
    int rows = 1;
    engine::Vector2 spacing;
    engine::Vector2 cellSize;
    bool fitX = false;
    bool fitY = false;
    bool maintainAspect = false;
    bool NudgeLastItemsOver = false;
    bool ScaleSmallBoxes = false;

    void CalculateLayoutInputVertical() override;
};

}  // namespace game
