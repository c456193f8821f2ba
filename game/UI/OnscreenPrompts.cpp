/*
 * Applies the setting to the listed prompts on enable, and again whenever the settings manager
 * reports a change.
 */
#include "game/UI/OnscreenPrompts.h"

#include "game/Settings/SettingsManager.h"

namespace game {

void OnscreenPrompts::OnEnable() {
    enabledSubscriptions += SettingsManager::OnSettingsChanged.Subscribe([this] { Apply(); });
    Apply();
}

void OnscreenPrompts::Apply() {
    if (!settings) return;
    for (auto& p : prompts)
        if (p) p->TogglePrompt(settings->onscreenPrompts);
}

}  // namespace game
