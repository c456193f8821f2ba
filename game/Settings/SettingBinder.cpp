/*
 * Finds the configured field and the control on the same object, shows the stored value, then
 * subscribes to the control's changes. From then on a change runs in a fixed order: write the
 * field, refresh the label, apply the settings. Writing comes first because the manager reads the
 * values from the settings object. A missing field or a control that does not fit the field's type
 * is logged and leaves the binder unbound.
 */
#include "game/Settings/SettingBinder.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "game/Settings/SettingsManager.h"

namespace game {

std::string FormatSettingValue(float value) {
    char buf[32];
    // Three decimals are kept even when they are zeros: 0.65 becomes "0.650". The buffer size caps
    // the text, so a very large value is cut short and does not overrun it.
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(value));
    return buf;
}

namespace {
void Apply() {
    if (SettingsManager* m = SettingsManager::Instance()) m->ApplySettingsToScene();
}
}  // namespace

void SettingBinder::Start() {
    SettingsManager* manager = SettingsManager::Instance();
    settings = manager ? manager->playerSettings : nullptr;
    field = GameSettings::FindField(settingFieldName);
    if (!field || !settings) {
        engine::Log::Error("Field '" + settingFieldName + "' not found in GameSettings.");
        return;
    }
    auto wrongKind = [&](const char* kind) {
        engine::Log::Error("Setting '" + settingFieldName + "' cannot be bound to a " + kind + ".");
    };
    // The change handlers keep this raw pointer, so the settings object has to outlive the
    // subscriptions.
    GameSettingsValues* values = &settings->Values();
    auto setLabel = [this](const std::string& text) {
        if (label) label->text = text;
    };
    if (auto* toggle = gameObject()->GetComponent<engine::Toggle>()) {
        auto* member = std::get_if<bool GameSettingsValues::*>(&field->member);
        if (!member) return wrongKind("toggle");
        bool GameSettingsValues::*m = *member;
        // Set without notifying: showing the stored value must not count as a change and apply the
        // settings again. The slider and the dropdown below do the same.
        toggle->SetIsOnWithoutNotify(values->*m);
        setLabel(values->*m ? "On" : "Off");
        enabledSubscriptions += toggle->onValueChanged.Subscribe([values, m, setLabel](bool on) {
            values->*m = on;
            setLabel(on ? "On" : "Off");
            Apply();
        });
    } else if (auto* slider = gameObject()->GetComponent<engine::Slider>()) {
        auto* member = std::get_if<float GameSettingsValues::*>(&field->member);
        if (!member) return wrongKind("slider");
        float GameSettingsValues::*m = *member;
        slider->SetValueWithoutNotify(values->*m);
        // The label takes the value back from the slider, so the two agree even if the slider
        // holds something other than the stored number.
        setLabel(FormatSettingValue(slider->value()));
        enabledSubscriptions += slider->onValueChanged.Subscribe([values, m, setLabel](float v) {
            values->*m = v;
            setLabel(FormatSettingValue(v));
            Apply();
        });
    } else if (auto* dropdown = gameObject()->GetComponent<engine::Dropdown>()) {
        int index = 0;
        // Hides whether the field is an int or the upscaling enum, so one change handler serves
        // both.
        std::function<void(int)> write;
        if (auto* im = std::get_if<int GameSettingsValues::*>(&field->member)) {
            int GameSettingsValues::*m = *im;
            index = values->*m;
            write = [values, m](int v) { values->*m = v; };
        } else if (auto* em = std::get_if<UpscalingSettings GameSettingsValues::*>(&field->member)) {
            UpscalingSettings GameSettingsValues::*m = *em;
            index = static_cast<int>(values->*m);
            write = [values, m](int v) { values->*m = static_cast<UpscalingSettings>(v); };
        } else {
            return wrongKind("dropdown");
        }
        dropdown->SetValueWithoutNotify(index);
        engine::Handle<engine::Dropdown> dd(dropdown);
        // An index outside the options gives an empty text, as does a dropdown that no longer
        // exists.
        auto optionText = [dd](int i) -> std::string {
            if (!dd || i < 0 || i >= static_cast<int>(dd->options.size())) return {};
            return dd->options[static_cast<size_t>(i)].text;
        };
        if (label && dropdown->value() < static_cast<int>(dropdown->options.size())) setLabel(optionText(dropdown->value()));
        enabledSubscriptions += dropdown->onValueChanged.Subscribe([write, setLabel, optionText](int v) {
            write(v);
            setLabel(optionText(v));
            Apply();
        });
    } else {
        engine::Log::Warning("No supported UI component found on: " + gameObject()->name);
        return;
    }
    // Reached only when a control was found, its type fits and its handler is subscribed.
    bound = true;
}

}  // namespace game
