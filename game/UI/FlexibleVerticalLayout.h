#pragma once
// A list in one column, or two alternating columns once the group is at
// least twice the minimum column width.
#include "engine/ui/Layout.h"

namespace game {

class FlexibleVerticalLayout : public engine::LayoutGroup {
public:
    float spacing = 10;
    float minColumnWidth = 200;
    bool expandHeight = true;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override { ReportSize(); }
    void SetLayoutHorizontal() override { Place(); }
    void SetLayoutVertical() override { Place(); }

private:
    int Columns() const;
    void ReportSize();
    void Place();
};

}  // namespace game
