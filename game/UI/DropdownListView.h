#pragma once
// Draws a dropdown's open list: up to `maxRows` rows above the dropdown
// around the highlighted option, the highlighted one lit. A row's click
// chooses its option and closes the list.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace game {

class DropdownListView : public engine::Behaviour {
public:
    engine::Handle<engine::Dropdown> dropdown;  // configured
    int maxRows = 8;
    float rowHeight = 56;
    engine::Color rowColor{0.16f, 0.13f, 0.2f, 1};
    engine::Color highlightColor{0.85f, 0.62f, 0.3f, 1};

    void LateUpdate() override;
    // The first option shown (the list scrolls with the highlight).
    int FirstShown() const { return first; }
    bool ListShown() const { return root && root->activeSelf(); }

private:
    void Build(int count);
    engine::Handle<engine::GameObject> root;
    std::vector<engine::Handle<engine::Image>> rowImages;
    std::vector<engine::Handle<engine::Text>> rowTexts;
    int first = 0;
};

}  // namespace game
