/*
 * Builds one element per effect and handles the choice among them. CreateList must run before
 * Start, which dims the elements and refreshes them from the registry. An element's click comes
 * back to ClickedElement, which updates the registry state, the highlight and the popup together.
 */
#include "game/UI/EffectsList.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UITweens.h"
#include "game/Effects/EffectsDatabase.h"
#include "game/Interfaces/IEffect.h"
#include "game/PowerRocks/PowerRocks.h"
#include "game/UI/AlertIndicator.h"
#include "game/UI/EffectPopup.h"
#include "game/UI/EffectsListElement.h"
#include "game/UI/Popup.h"

namespace game {

// Works in two steps: the effect's pointer finds its registry entry, and that entry's type finds
// the state. The result points into the registry, which keeps ownership.
EffectData* EffectsList::StateOf(const IEffect* effect) {
    EffectsDatabase* db = EffectsDatabase::Instance;
    if (!db || !effect) return nullptr;
    for (auto& e : db->allEffects)
        if (e.effect == effect) {
            auto it = db->effectStates.find(e.type);
            return it != db->effectStates.end() && it->second ? it->second.get() : nullptr;
        }
    return nullptr;
}

bool EffectsList::IsPowerRock(const IEffect* effect) { return dynamic_cast<const PowerRocks*>(effect) != nullptr; }

void EffectsList::CreateList() {
    // Goes from the last child to the first, so the remaining indices stay valid even if a child
    // leaves the list as it is destroyed.
    if (elementRoot)
        for (int i = elementRoot->childCount() - 1; i >= 0; --i) engine::Destroy(elementRoot->GetChild(i)->gameObject());
    elements.clear();
    for (const IEffect* effect : allEffects) {
        engine::GameObject* go = engine::World::Get().Instantiate(elementTemplate, elementRoot.Get());
        auto* element = go->GetComponent<EffectsListElement>();
        if (!element) continue;
        element->Setup(effect, this);
        elements.push_back(element);
    }
}

void EffectsList::Start() {
    if (defaultPanel) defaultPanel->alpha = 1;
    for (auto& e : elements)
        if (e && e->canvasGroup) e->canvasGroup->alpha = offAlpha;
    Refresh();
}

void EffectsList::Refresh() {
    for (auto& e : elements)
        if (e) e->Setup(e->effect, this);
}

void EffectsList::ClickedElement(EffectsListElement* element) {
    // Clicking the element already chosen changes nothing, so its page is not opened again and the
    // panel fade does not restart.
    if (!element || element == activeEffect.Get() || !EffectsDatabase::Instance) return;
    // A locked effect stops here, before anything is changed. An effect without a state goes on
    // and can be chosen.
    if (EffectData* state = StateOf(element->effect)) {
        if (!state->unlocked) return;
        // Recorded in the registry state as well as on the badge below; otherwise the next Refresh
        // would light the badge again.
        state->viewed = true;
    }
    // Dims every element first, the previous choice included, so that only the clicked one ends at
    // full alpha.
    for (auto& e : elements)
        if (e && e->canvasGroup) e->canvasGroup->alpha = offAlpha;
    if (element->canvasGroup) element->canvasGroup->alpha = 1;
    if (element->icon) element->icon->color = {1, 1, 1, 1};
    if (element->alert) element->alert->Deactivate();
    activeEffect = element;
    if (popup) popup->ShowEffect(element->effect);
    if (defaultPanel) {
        if (panelFade.IsActive()) panelFade.Kill();
        panelFade = engine::UITweens::Fade(defaultPanel.Get(), 0.0f, 0.25f).SetRealtime(true);
    }
}

}  // namespace game
