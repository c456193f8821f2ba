#include "game/Settings/SettingsManager.h"
#include "engine/scene/PersistentSingleton.h"

#include "engine/core/StaticReset.h"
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
}

void SettingsManager::Awake() {
    if (!engine::ClaimPersistentSingleton(this, instance)) return;
}

void SettingsManager::OnEnable() {
    enabledSubscriptions += engine::World::Get().sceneLoaded.Subscribe([this](engine::Scene, engine::LoadSceneMode) { ApplySettingsToScene(); });
}

void SettingsManager::Start() {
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
    return 4;
}

void SettingsManager::ApplySettingsToScene() {
    if (OnSettingsChanged.HasSubscribers()) OnSettingsChanged.Invoke();
    if (!playerSettings) return;
    const GameSettingsValues& s = playerSettings->Values();
    RenderSettings& render = RenderSettings::Current();
    if (engine::Camera* cam = engine::Camera::main()) {
        cam->postProcessing = s.postProcessing;
        render.upscalerLevel = ConvertUpscaleQuality(s.upscaling);
    }
    render.ambientOcclusion = s.ambientOcclusion;
    if (auto* ssao = engine::RenderPipeline::FindFeature("ScreenSpaceAmbientOcclusion")) ssao->isActive = s.ambientOcclusion;
    render.renderScale = s.performanceMode ? GameSettings::performanceRenderScale : GameSettings::regularRenderScale;
    engine::RenderPipeline::renderScale = render.renderScale;
    if (InputManager* input = InputManager::Instance()) input->SetDeadzone(s.deadzone);
    // The saved resolution is not applied: the screen keeps its own.
    render.screenWidth = DefaultSettings::screenWidth;
    render.screenHeight = DefaultSettings::screenHeight;
    render.fullScreen = true;
    render.defaultStyleSheet = s.simpleFont ? accessibleStyleSheet : normalStyleSheet;
    if (s.simpleFont != lastFontValue) {
        for (engine::Text* t : engine::World::Get().FindObjectsOfType<engine::Text>(true)) t->styleSheet = render.defaultStyleSheet;
        ++render.textRebuilds;
        lastFontValue = s.simpleFont;
    }
    StopRoutine("AppleSceneSettingsDelay");
    StartRoutine(AppleSceneSettingsDelay(), "AppleSceneSettingsDelay");
}

engine::Routine SettingsManager::AppleSceneSettingsDelay() {
    co_await engine::NextFrame{};
    engine::Camera* cam = engine::Camera::main();
    if (!cam || !playerSettings) co_return;
    auto* brain = cam->gameObject()->GetComponent<engine::CameraBrain>();
    if (!brain) co_return;
    if (engine::FollowCamera* active = brain->ActiveVirtualCamera()) active->damping.y = playerSettings->cameraDamping * 1.5f;
}

}  // namespace game
