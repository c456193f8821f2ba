#pragma once
// Applies the player settings to every scene that loads and after every
// change: post-processing, upscaler, ambient occlusion, render scale, stick
// dead zone, screen mode, text style and the follow camera's damping.
#include <optional>
#include <string>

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
    // Raised after an application whose screen mode the display refused,
    // with the text for the player.
    static inline engine::Event<const std::string&> OnResolutionRefused;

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
    // The refusal text of this session's last refused screen mode; empty
    // while the display shows what the settings ask for.
    const std::string& ResolutionMessage() const { return resolutionMessage; }

    static void ResetStatics();

private:
    engine::Routine AppleSceneSettingsDelay();
    void ApplyScreenMode(const GameSettingsValues& s);
    static inline engine::Handle<SettingsManager> instance;
    bool lastFontValue = false;
    // A refused request is not asked again this session; the saved choice
    // stays, so another device's choice survives a cloud copy.
    struct ScreenRequest {
        int width = 0, height = 0;
        bool fullScreen = false;
        bool operator==(const ScreenRequest&) const = default;
    };
    std::optional<ScreenRequest> refusedRequest;
    std::string resolutionMessage;
};

}  // namespace game
