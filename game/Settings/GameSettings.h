#pragma once
// The 24 player settings. They travel inside the save record, in this order.
#include <string>
#include <variant>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/assets/FieldVisitor.h"

namespace game {

enum class UpscalingSettings { Balanced = 0, Quality = 1, Performance = 2, UltraPerformance = 3, Off = 4 };

// The saved values, in declaration (and file) order, with the code defaults.
struct GameSettingsValues {
    // General.
    bool onscreenPrompts = false;
    bool hapticFeedback = false;
    bool dynamicJoystick = false;
    bool alwaysMaxSpeed = false;
    bool holdToZoom = false;
    bool greenMode = false;
    // Audio, 0 to 1.
    float masterVolume = 0.0f;
    float sfxVolume = 0.5f;
    float musicVolume = 0.0f;
    // Graphics.
    bool performanceMode = false;
    int resolutionWidth = 1920;
    int resolutionHeight = 1080;
    bool fullScreen = true;
    bool postProcessing = true;
    bool ambientOcclusion = true;
    UpscalingSettings upscaling = UpscalingSettings::Balanced;
    // Accessibility.
    bool simpleFont = false;
    float uiScale = 0.33f;
    float uiOpacity = 1.0f;
    float screenShake = 1.0f;
    float zoomIntensity = 1.0f;
    bool zoomOutMotion = true;
    float cameraDamping = 1.0f;
    // Controls, 0 to 0.4.
    float deadzone = 0.0f;

    bool operator==(const GameSettingsValues&) const = default;
    // Pulls every ranged value into its range (a hand-edited or foreign file).
    void ClampToRanges();
};

// One setting by its field name, for the settings screen's binders.
struct SettingField {
    const char* name;
    std::variant<bool GameSettingsValues::*, int GameSettingsValues::*, float GameSettingsValues::*,
                 UpscalingSettings GameSettingsValues::*>
        member;
};

class GameSettings : public engine::DataAsset, public GameSettingsValues {
    QUELMIRE_ASSET(GameSettings)
public:
    static constexpr float regularRenderScale = 0.65f;
    static constexpr float performanceRenderScale = 0.4f;
    static constexpr int performanceMaxFPS = 60;

    GameSettingsValues& Values() { return *this; }
    const GameSettingsValues& Values() const { return *this; }

    // Copies into `a` all settings of `b` except hapticFeedback,
    // dynamicJoystick and alwaysMaxSpeed, which keep their values in `a`.
    static void CopySettings(GameSettingsValues& a, const GameSettingsValues& b);
    // The 24 saved settings in order.
    static const std::vector<SettingField>& Fields();
    static const SettingField* FindField(const std::string& fieldName);

    void Describe(engine::FieldVisitor& v) override;
};

}  // namespace game

template <>
struct engine::EnumNames<game::UpscalingSettings> {
    using T = game::UpscalingSettings;
    static constexpr std::pair<T, const char*> values[] = {
        {T::Balanced, "Balanced"}, {T::Quality, "Quality"}, {T::Performance, "Performance"},
        {T::UltraPerformance, "UltraPerformance"}, {T::Off, "Off"},
    };
};
