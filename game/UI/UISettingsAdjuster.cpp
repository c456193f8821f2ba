/*
 * Caches the panel's components in Awake, then applies the settings once on enable and again at
 * each settings event. Without a manager or settings the panel is left as it is.
 */
#include "game/UI/UISettingsAdjuster.h"

#include "engine/core/Mathf.h"
#include "engine/scene/GameObject.h"
#include "game/Settings/SettingsManager.h"

namespace game {

void UISettingsAdjuster::Awake() {
    rectTransform = gameObject()->GetComponent<engine::RectTransform>();
    canvasGroup = gameObject()->GetComponent<engine::CanvasGroup>();
}

void UISettingsAdjuster::OnEnable() {
    enabledSubscriptions += SettingsManager::OnSettingsChanged.Subscribe([this] { Apply(); });
    Apply();
}

void UISettingsAdjuster::Apply() {
    SettingsManager* m = SettingsManager::Instance();
    GameSettings* s = m ? m->GetSettings() : nullptr;
    if (!s) return;
    float t = engine::Mathf::Clamp01(s->uiScale);
    // With the default range, a setting of 0.5 gives 0.75 + 0.5 * 0.5 = 1, the panel's normal
    // size.
    float scale = scaleRange.x + (scaleRange.y - scaleRange.x) * t;
    transform()->localScale = {scale, scale, scale};
    if (canvasGroup) canvasGroup->alpha = s->uiOpacity;
}

}  // namespace game
