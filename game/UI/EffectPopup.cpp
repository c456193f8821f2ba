/*
 * Copies an effect's icons and texts into whichever widgets are configured, then opens the popup.
 * Opening comes last, so the page is already filled when it is displayed.
 */
#include "game/UI/EffectPopup.h"

#include "engine/scene/GameObject.h"
#include "game/Interfaces/IEffect.h"
#include "game/UI/EffectsList.h"
#include "game/UI/Popup.h"

namespace game {

void EffectPopup::ShowEffect(const IEffect* effect) {
    if (!effect) return;
    if (itemIcon) {
        itemIcon->sprite = effect->GetItemIcon();
        float s = EffectsList::IsPowerRock(effect) ? 0.9f : 1.5f;
        itemIcon->transform()->localScale = {s, s, s};
    }
    if (effectIcon) {
        std::string e = effect->GetEffectIcon();
        effectIcon->sprite = e;
        // An effect with no effect icon hides the image object; the next one that has an icon
        // shows it again.
        effectIcon->gameObject()->SetActive(!e.empty());
    }
    if (effectName) effectName->text = effect->GetName();
    if (effectDesc) effectDesc->text = effect->GetDesc();
    if (effectValue) effectValue->text = effect->GetValue();
    if (popup) popup->Display();
}

}  // namespace game
