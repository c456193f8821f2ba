/*
 * Carries the player's settings into the camera, the render settings, the input, the display and
 * the texts. ApplySettingsToScene is the hub: it runs on each scene load and when a settings
 * control calls it, and it pushes the whole set each time, not only what changed. Costly or
 * visible steps guard themselves: texts are restyled only when the font choice differs from the
 * last one, and the display is asked only for a mode it does not already show. Camera damping
 * follows one frame later in a routine.
 */
#include "game/Settings/SettingsManager.h"

#include "game/Misc/RenderFeatureUtility.h"
#include "engine/scene/PersistentSingleton.h"

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/platform/Display.h"
#include "engine/text/Localization.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "game/Input/InputManager.h"
#include "game/Settings/RenderSettings.h"

namespace game {

RenderSettings& RenderSettings::Current() {
    static RenderSettings current;
    return current;
}

QUELMIRE_STATIC_RESET(SettingsManager) {
    SettingsManager::ResetStatics();
    RenderSettings::Reset();
}

void SettingsManager::ResetStatics() {
    instance.Reset();
    OnSettingsChanged.Clear();
    OnResolutionRefused.Clear();
}

void SettingsManager::Awake() {
    if (!engine::ClaimPersistentSingleton(this, instance)) return;
}

void SettingsManager::OnEnable() {
    enabledSubscriptions += engine::World::Get().sceneLoaded.Subscribe([this](engine::Scene, engine::LoadSceneMode) { ApplySettingsToScene(); });
    // The window's own full-screen key is a choice of the player's too.
    enabledSubscriptions += engine::Display::OnFullScreenToggled().Subscribe([this](bool on) {
        // Only the stored choice is updated, so the next application asks for the mode the window
        // already has and does not switch it back.
        if (playerSettings) playerSettings->fullScreen = on;
    });
}

void SettingsManager::Start() {
    // Takes the current choice as the baseline, so the text sweep runs once the choice differs
    // from it.
    if (playerSettings) lastFontValue = playerSettings->simpleFont;
}

int SettingsManager::ConvertUpscaleQuality(UpscalingSettings quality) {
    switch (quality) {
        case UpscalingSettings::Balanced: return 4;
        case UpscalingSettings::Quality: return 3;
        case UpscalingSettings::Performance: return 5;
        case UpscalingSettings::UltraPerformance: return 6;
        case UpscalingSettings::Off: return 0;
    }
    // Reached only by a number outside the enum, for instance one cast from a dropdown index; it
    // counts as Balanced.
    return 4;
}

void SettingsManager::ApplySettingsToScene() {
    // Raised before the check for settings, so subscribers are called even when there are none and
    // must test for that themselves. They also run before the values below reach the renderer.
    if (OnSettingsChanged.HasSubscribers()) OnSettingsChanged.Invoke();
    if (!playerSettings) return;
    const GameSettingsValues& s = playerSettings->Values();
    RenderSettings& render = RenderSettings::Current();
    if (engine::Camera* cam = engine::Camera::main()) {
        cam->postProcessing = s.postProcessing;
        render.upscalerLevel = ConvertUpscaleQuality(s.upscaling);
    }
    render.ambientOcclusion = s.ambientOcclusion;
    RenderFeatureUtility::SetSsaoEnabled(s.ambientOcclusion);
    render.renderScale = s.performanceMode ? GameSettings::performanceRenderScale : GameSettings::regularRenderScale;
    engine::RenderPipeline::renderScale = render.renderScale;
    if (InputManager* input = InputManager::Instance()) input->SetDeadzone(s.deadzone);
    ApplyScreenMode(s);
    // Read back after ApplyScreenMode, so the render settings record what the display shows, not
    // what was asked for. After a refusal the two differ.
    engine::Resolution shown = engine::Display::Current().CurrentResolution();
    render.screenWidth = shown.width;
    render.screenHeight = shown.height;
    render.fullScreen = engine::Display::Current().IsFullScreen();
    render.defaultStyleSheet = s.simpleFont ? accessibleStyleSheet : normalStyleSheet;
    if (s.simpleFont != lastFontValue) {
        for (engine::Text* t : engine::World::Get().FindObjectsOfType<engine::Text>(true)) t->styleSheet = render.defaultStyleSheet;
        ++render.textRebuilds;
        lastFontValue = s.simpleFont;
    }
    // Restarting leaves at most one pending routine, however many changes arrive within a frame,
    // as when a slider is dragged.
    StopRoutine("AppleSceneSettingsDelay");
    StartRoutine(AppleSceneSettingsDelay(), "AppleSceneSettingsDelay");
}

void SettingsManager::ApplyScreenMode(const GameSettingsValues& s) {
    // --resolution and --fullscreen win for their session.
    if (engine::Display::CommandLineChoice()) {
        resolutionMessage.clear();
        return;
    }
    engine::Display& display = engine::Display::Current();
    engine::Resolution current = display.CurrentResolution();
    // Width 0: no size chosen yet, the window keeps its own.
    ScreenRequest wanted{s.resolutionWidth != 0 ? s.resolutionWidth : current.width,
                         s.resolutionWidth != 0 ? s.resolutionHeight : current.height, s.fullScreen};
    if (wanted.width == current.width && wanted.height == current.height && wanted.fullScreen == display.IsFullScreen()) {
        resolutionMessage.clear();
        return;
    }
    // If 2560x1440 was refused, later applications with that same request stop here, without
    // another attempt, log line or event. A different size or screen mode is still tried, and one
    // that is accepted clears the memory.
    if (refusedRequest && *refusedRequest == wanted) return;
    if (display.SetResolution(wanted.width, wanted.height, wanted.fullScreen)) {
        refusedRequest.reset();
        resolutionMessage.clear();
        return;
    }
    refusedRequest = wanted;
    std::string asked = std::to_string(wanted.width) + "x" + std::to_string(wanted.height);
    engine::Log::Warning("The display refused " + asked + (wanted.fullScreen ? " full screen" : " windowed") +
                         "; keeping " + current.ToString());
    resolutionMessage =
        engine::Localization::Get().GetString("interface", "display-refused", {asked, current.ToString()});
    OnResolutionRefused.Invoke(resolutionMessage);
}

engine::Routine SettingsManager::AppleSceneSettingsDelay() {
    co_await engine::NextFrame{};
    // The camera is looked up after the wait, so the damping goes to whichever follow camera is
    // active by then. A cameraDamping of 2 gives a vertical damping of 3.
    engine::Camera* cam = engine::Camera::main();
    if (!cam || !playerSettings) co_return;
    auto* brain = cam->gameObject()->GetComponent<engine::CameraBrain>();
    if (!brain) co_return;
    if (engine::FollowCamera* active = brain->ActiveVirtualCamera()) active->damping.y = playerSettings->cameraDamping * 1.5f;
}

}  // namespace game
