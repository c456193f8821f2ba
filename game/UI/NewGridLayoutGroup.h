#pragma once
// A grid layout whose cell size along the constrained axis fills the group,
// and along the other axis follows a rule (a count, the children, or an
// aspect ratio).
#include "engine/ui/Layout.h"

namespace game {

class NewGridLayoutGroup : public engine::GridLayoutGroup {
public:
    enum class OffAxisCellSize { Flexible = 0, Count = 1, AspectRatio = 2 };

    OffAxisCellSize offAxisScaling() const { return m_OffAxisScaling; }
    void SetOffAxisScaling(OffAxisCellSize v) { if (v != m_OffAxisScaling) { m_OffAxisScaling = v; SetDirty(); } }
    int offAxisCount() const { return m_OffAxisCount; }
    void SetOffAxisCount(int v) { v = v < 0 ? 0 : v; if (v != m_OffAxisCount) { m_OffAxisCount = v; SetDirty(); } }
    float offAxisAspectRatio() const { return m_OffAxisAspectRatio; }
    void SetOffAxisAspectRatio(float v) { v = v < 0 ? 0 : v; if (v != m_OffAxisAspectRatio) { m_OffAxisAspectRatio = v; SetDirty(); } }

    void UpdateCellSize();
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    OffAxisCellSize m_OffAxisScaling = OffAxisCellSize::Flexible;
    int m_OffAxisCount = 1;
    float m_OffAxisAspectRatio = 1;
};

}  // namespace game
