/*
 * Shows the crit count and switches text colour and pickaxe material once it reaches CritAt.
 * Nothing here watches the variable, so UpdateValue has to be called after a change.
 */
#include "game/UI/CritIndicator.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/Skills/SkillSO.h"
#include "game/Variables/IntVariable.h"

namespace game {

void CritIndicator::Start() {
    if (critNumber) critNumber->SetValue(1);
    // An unset skill counts as locked. This code only hides the group and does not raise its alpha
    // again.
    if (canvasGroup && !(critSkill && critSkill->IsUnlocked())) canvasGroup->alpha = 0;
    UpdateValue();
}

void CritIndicator::UpdateValue() {
    int value = critNumber ? critNumber->value : 0;
    if (critTextObject) critTextObject->SetText(std::to_string(value) + "/10");
    if (value >= CritAt) {
        if (critTextObject) {
            // Completed first so that repeated punches start from the resting scale.
            punch.Kill(true);
            punch = engine::Tweens::PunchScale(critTextObject->transform(), {2, 2, 2}, 0.2f, 1, 1).SetLink(this);
            critTextObject->color = critColor;
        }
        if (pickaxeImage) pickaxeImage->material = critMaterial;
    } else {
        if (pickaxeImage) pickaxeImage->material = nullptr;
        if (critTextObject) critTextObject->color = normalColor;
    }
}

}  // namespace game
