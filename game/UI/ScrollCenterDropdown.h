#pragma once
// On a dropdown's list: one frame after it opens, centres the selected entry.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace game {

class ScrollCenterDropdown : public engine::Behaviour {
public:
    std::vector<engine::Selectable*> _selectables;
    engine::Handle<engine::ScrollRect> _scrollRect;

    void Awake() override { _scrollRect = GetComponent<engine::ScrollRect>(); }
    void Start() override { StartRoutine(ScrollToSelected(), "ScrollToSelected"); }

private:
    engine::Routine ScrollToSelected();
};

}  // namespace game
