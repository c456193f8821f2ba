/*
 * Draws one effect from its registry state and passes clicks to the owning list. Setup serves both
 * the first build and later refreshes, so it can be run again on the same element.
 */
#include "game/UI/EffectsListElement.h"

#include "engine/scene/GameObject.h"
#include "game/Effects/EffectData.h"
#include "game/Interfaces/IEffect.h"
#include "game/UI/AlertIndicator.h"
#include "game/UI/EffectsList.h"

namespace game {

void EffectsListElement::Setup(const IEffect* newEffect, EffectsList* list) {
    effect = newEffect;
    listManager = list;
    // The effect and list are stored before this check, so an element without an icon still
    // answers clicks.
    if (!effect || !icon) return;
    icon->sprite = effect->GetItemIcon();
    float s = EffectsList::IsPowerRock(effect) ? 0.8f : 1.0f;
    icon->transform()->localScale = {s, s, s};
    // Without a state the icon's colour and the badge stay as they were.
    if (EffectData* state = EffectsList::StateOf(effect)) {
        icon->color = state->unlocked ? onColor : offColor;
        if (alert) {
            if (state->unlocked && !state->viewed) alert->Activate();
            else alert->Deactivate();
        }
    }
}

void EffectsListElement::OnClick() {
    if (listManager) listManager->ClickedElement(this);
}

}  // namespace game
