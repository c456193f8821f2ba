#pragma once
// The codex's effects page: potions, abilities, powerups and power rocks,
// locked until met; choosing one shows its page and marks it seen.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"

namespace game {

class EffectPopup;
class EffectsListElement;
class IEffect;
struct EffectData;

class EffectsList : public engine::Behaviour {
public:
    engine::Handle<EffectPopup> popup;
    engine::Handle<engine::CanvasGroup> defaultPanel;
    engine::Handle<engine::Transform> elementRoot;
    engine::Template elementTemplate;
    std::vector<engine::Handle<EffectsListElement>> elements;
    std::vector<const IEffect*> allEffects;
    float offAlpha = 0.25f;
    engine::Handle<EffectsListElement> activeEffect;

    // Builds the elements (run when the screen is built).
    void CreateList();
    void Refresh();
    void ClickedElement(EffectsListElement* element);

    // The live registry's state of an effect; none for an effect it does not
    // list (or without a registry): such an effect counts as met and nothing
    // is written for it.
    static EffectData* StateOf(const IEffect* effect);
    static bool IsPowerRock(const IEffect* effect);

    void Start() override;

private:
    engine::Tween panelFade;
};

}  // namespace game
