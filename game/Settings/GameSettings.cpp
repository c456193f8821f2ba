/*
 * Holds the table that maps setting names to members, and the range and copy rules for the values.
 * FindField and Describe both walk that table, so a setting missing from it can be neither looked
 * up nor visited.
 */
#include "game/Settings/GameSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/AssetRegistry.h"

namespace game {

namespace {
// The finite test comes first because std::clamp would let NaN through. Infinity also becomes 0,
// not the upper limit, while 1.7 becomes 1.
float Clamp01(float v, float hi = 1.0f) {
    if (!std::isfinite(v)) return 0.0f;
    return std::clamp(v, 0.0f, hi);
}
}  // namespace

// Resolution, switches and the upscaling choice are left as they are. The deadzone has the lower
// ceiling: 0.7 becomes 0.4.
void GameSettingsValues::ClampToRanges() {
    masterVolume = Clamp01(masterVolume);
    sfxVolume = Clamp01(sfxVolume);
    musicVolume = Clamp01(musicVolume);
    uiScale = Clamp01(uiScale);
    uiOpacity = Clamp01(uiOpacity);
    screenShake = Clamp01(screenShake);
    zoomIntensity = Clamp01(zoomIntensity);
    cameraDamping = Clamp01(cameraDamping);
    deadzone = Clamp01(deadzone, 0.4f);
}

void GameSettings::CopySettings(GameSettingsValues& a, const GameSettingsValues& b) {
    // Saved before the whole-struct copy overwrites it. A newly added setting is copied from b
    // unless it is restored below as well.
    GameSettingsValues keep = a;
    a = b;
    a.hapticFeedback = keep.hapticFeedback;
    a.dynamicJoystick = keep.dynamicJoystick;
    a.alwaysMaxSpeed = keep.alwaysMaxSpeed;
}

// The order here is the order Describe visits, so it must match the saved order.
const std::vector<SettingField>& GameSettings::Fields() {
    using V = GameSettingsValues;
    static const std::vector<SettingField> fields = {
        {"onscreenPrompts", &V::onscreenPrompts}, {"hapticFeedback", &V::hapticFeedback},
        {"dynamicJoystick", &V::dynamicJoystick}, {"alwaysMaxSpeed", &V::alwaysMaxSpeed},
        {"holdToZoom", &V::holdToZoom},           {"greenMode", &V::greenMode},
        {"masterVolume", &V::masterVolume},       {"sfxVolume", &V::sfxVolume},
        {"musicVolume", &V::musicVolume},         {"performanceMode", &V::performanceMode},
        {"resolutionWidth", &V::resolutionWidth}, {"resolutionHeight", &V::resolutionHeight},
        {"fullScreen", &V::fullScreen},           {"postProcessing", &V::postProcessing},
        {"ambientOcclusion", &V::ambientOcclusion}, {"upscaling", &V::upscaling},
        {"simpleFont", &V::simpleFont},           {"uiScale", &V::uiScale},
        {"uiOpacity", &V::uiOpacity},             {"screenShake", &V::screenShake},
        {"zoomIntensity", &V::zoomIntensity},     {"zoomOutMotion", &V::zoomOutMotion},
        {"cameraDamping", &V::cameraDamping},     {"deadzone", &V::deadzone},
    };
    return fields;
}

// Exact, case-sensitive match; null for an unknown name. The pointer leads into the static table
// and stays valid.
const SettingField* GameSettings::FindField(const std::string& fieldName) {
    for (auto& f : Fields())
        if (fieldName == f.name) return &f;
    return nullptr;
}

void GameSettings::Describe(engine::FieldVisitor& v) {
    // std::visit picks the Field call for the member's type, bool, int, float or enum, and passes
    // this object's own value.
    for (auto& f : Fields())
        std::visit([&](auto member) { v.Field(f.name, this->*member); }, f.member);
}

QUELMIRE_REGISTER_ASSET(GameSettings)

}  // namespace game
