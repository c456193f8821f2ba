/*
 * Looks the configured field up by name, copies its default into the live settings, then sets the
 * toggle, slider or dropdown on the same object to the new value. The copy comes first because the
 * control is set from the live settings.
 */
#include "game/Settings/ResetSettingToDefault.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "game/Settings/GameSettings.h"
#include "game/Settings/SettingsManager.h"

namespace game {

void ResetSettingToDefault::Trigger() {
    SettingsManager* manager = SettingsManager::Instance();
    GameSettings* live = manager ? manager->playerSettings : nullptr;
    const SettingField* field = GameSettings::FindField(settingFieldName);
    if (!field || !live) {
        engine::Log::Error("Field '" + settingFieldName + "' not found in GameSettings.");
        return;
    }
    GameSettings* defaults = manager->GetDefaultSettings();
    if (!defaults) return;
    // The field holds a pointer to member of one of several types. The generic lambda is
    // instantiated for each, and the same pointer reads the default and writes the live value, so
    // the types match.
    std::visit([&](auto member) { live->Values().*member = defaults->Values().*member; }, field->member);
    // The control's change event lets a binder on this object write and
    // apply; an unchanged value raises nothing.
    const GameSettingsValues& v = live->Values();
    if (auto* toggle = gameObject()->GetComponent<engine::Toggle>()) {
        if (auto* m = std::get_if<bool GameSettingsValues::*>(&field->member)) toggle->SetIsOn(v.**m);
    } else if (auto* slider = gameObject()->GetComponent<engine::Slider>()) {
        if (auto* m = std::get_if<float GameSettingsValues::*>(&field->member)) slider->SetValue(v.**m);
    } else if (auto* dropdown = gameObject()->GetComponent<engine::Dropdown>()) {
        // A dropdown serves both plain ints and the upscaling enum, whose numeric value is used as
        // the option index.
        if (auto* m = std::get_if<int GameSettingsValues::*>(&field->member)) dropdown->SetValue(v.**m);
        else if (auto* e = std::get_if<UpscalingSettings GameSettingsValues::*>(&field->member)) dropdown->SetValue(static_cast<int>(v.**e));
    }
}

}  // namespace game
