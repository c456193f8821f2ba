#pragma once
// Ties a settings control (toggle, slider or dropdown on the same object) to
// one GameSettings field by name. Each change writes the field, refreshes the
// label and applies the settings.
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/ui/Graphic.h"
#include "game/Settings/GameSettings.h"

namespace game {

class SettingBinder : public engine::Behaviour {
public:
    // Configured.
    std::string settingFieldName;
    engine::Handle<engine::Text> label;

    void Start() override;
    bool IsBound() const { return bound; }

private:
    GameSettings* settings = nullptr;
    const SettingField* field = nullptr;
    bool bound = false;
};

// The label text of a slider value: three decimals, invariant culture.
std::string FormatSettingValue(float value);

}  // namespace game
