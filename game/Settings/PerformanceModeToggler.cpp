/*
 * Turns the renderer off while performanceMode is set and on otherwise, each time
 * OnSettingsChanged is raised. Enabling alone does not call Toggle, so the renderer keeps its
 * state until that event; without a renderer the component disables itself.
 */
#include "game/Settings/PerformanceModeToggler.h"

#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "game/Settings/SettingsManager.h"

namespace game {

void PerformanceModeToggler::Awake() {
    target.Reset(gameObject()->GetComponent<engine::Renderer>());
    if (!target) SetEnabled(false);
}

void PerformanceModeToggler::OnEnable() {
    enabledSubscriptions += SettingsManager::OnSettingsChanged.Subscribe([this] { Toggle(); });
}

void PerformanceModeToggler::Toggle() {
    SettingsManager* m = SettingsManager::Instance();
    if (!target || !m || !m->playerSettings) return;
    target->SetEnabled(!m->playerSettings->performanceMode);
}

}  // namespace game
