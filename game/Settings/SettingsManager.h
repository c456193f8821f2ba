#pragma once
// Applies the player settings to every scene that loads and after every
// change: post-processing, upscaler, ambient occlusion, render scale, stick
// dead zone, screen mode, text style and the follow camera's damping.
#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/text/RichText.h"
#include "game/Saving/DefaultSettings.h"
#include "game/Settings/GameSettings.h"

namespace game {

class SettingsManager : public engine::Behaviour {
public:
    static SettingsManager* Instance() { return instance.Get(); }
    static inline engine::Event<> OnSettingsChanged;

    // Configured.
    GameSettings* playerSettings = nullptr;
    DefaultSettings defaultSettings;
    const engine::StyleSheet* normalStyleSheet = nullptr;
    const engine::StyleSheet* accessibleStyleSheet = nullptr;

    void Awake() override;
    void OnEnable() override;
    void Start() override;

    GameSettings* GetSettings() const { return playerSettings; }
    GameSettings* GetDefaultSettings() const { return defaultSettings.GetDefaultSettings(); }
    void ApplySettingsToScene();
    static int ConvertUpscaleQuality(UpscalingSettings quality);

    static void ResetStatics();

private:
    engine::Routine AppleSceneSettingsDelay();
    static inline engine::Handle<SettingsManager> instance;
    bool lastFontValue = false;
};

}  // namespace game
