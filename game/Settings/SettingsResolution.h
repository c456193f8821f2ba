#pragma once
// The resolution dropdown: one option per size the display offers (widest
// first), the saved size selected, and a choice written into the settings
// and applied. Under it, the display's refusal of a size, when there is one.
#include <vector>

#include "engine/platform/Display.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Settings/GameSettings.h"

namespace game {

class SettingsResolution : public engine::Behaviour {
public:
    // Configured.
    engine::Handle<engine::Dropdown> resolutionDropdown;
    GameSettings* settings = nullptr;
    engine::Handle<engine::Text> messageText;  // optional: the refusal line

    std::vector<engine::Resolution> filteredResolutions;
    int currentResolutionIndex = 0;

    void Start() override;
    void OnEnable() override;
    // The dropdown's choice; an index outside the list does nothing.
    void SetResolution(int index);

private:
    void ShowMessage(const std::string& text);
};

}  // namespace game
