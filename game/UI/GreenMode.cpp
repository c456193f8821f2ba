/*
 * Sets the overlay's alpha from the current settings, on enabling and again at each settings
 * change.
 */
#include "game/UI/GreenMode.h"

#include "game/Settings/SettingsManager.h"

namespace game {

void GreenMode::OnEnable() {
    enabledSubscriptions += SettingsManager::OnSettingsChanged.Subscribe([this] { Apply(); });
    // Without this the overlay would wait for the first change.
    Apply();
}

void GreenMode::Apply() {
    SettingsManager* m = SettingsManager::Instance();
    GameSettings* s = m ? m->GetSettings() : nullptr;
    if (!s || !canvasGroup) return;
    canvasGroup->alpha = s->greenMode ? 1.0f : 0.0f;
}

}  // namespace game
