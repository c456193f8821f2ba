/*
 * Plays the popup as one tween sequence. Activate fills in the icon and value, then fades and
 * moves the popup in, holds it and fades it out, ending in Deactivate, which clears the active
 * flag. ForceDeactivate swaps whatever is running for a fade-out alone. The flag stays set until a
 * fade-out ends, so Active covers the fade too. Awake has to run first, since it records the
 * resting height that the move returns to.
 */
#include "game/UI/PowerupUIPopup.h"

#include <charconv>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "game/Powerups/HealthPowerups.h"
#include "game/Powerups/PowerupSO.h"
#include "game/Powerups/StatPowerups.h"

namespace game {

void PowerupUIPopup::Awake() {
    if (!rectTransform) rectTransform = engine::RectTransform::Of(gameObject());
    startY = transform()->localPosition.y;
}

std::string PowerupUIPopup::ValueText(const PowerupSO* powerup) {
    if (auto* stat = dynamic_cast<const StatPowerups*>(powerup)) {
        char buf[32];
        // to_chars writes no terminator, so the string ends at res.ptr. A multiplier of 0.5
        // becomes 1.5 and reads "x1.5".
        auto res = std::to_chars(buf, buf + sizeof buf, stat->GetMultiplier() + 1);
        return "x" + std::string(buf, res.ptr);
    }
    if (auto* health = dynamic_cast<const HealthPowerups*>(powerup)) return "+" + std::to_string(health->GetHealthAmount());
    return {};
}

void PowerupUIPopup::Activate(PowerupSO* powerup) {
    active = true;
    if (icon && powerup) icon->sprite = powerup->boostIcon;
    // A powerup neither stat nor health shows its icon and no value.
    if (valueText) valueText->SetText(ValueText(powerup));
    // Completing the old sequence can run its closing callback, and Deactivate clears the flag, so
    // active is set again below.
    if (popupSequence.IsActive()) popupSequence.Complete();
    active = true;
    engine::Transform* t = transform();
    engine::Handle<PowerupUIPopup> self(this);
    popupSequence = engine::Tweens::NewSequence();
    if (canvasGroup) {
        canvasGroup->alpha = 0;
        popupSequence.Append(engine::UITweens::Fade(canvasGroup, 1, fadeInTime).SetEase(fadeInEase));
    }
    t->localPosition.y = startY - moveInDistance;
    // Joined to the fade so both start together; at the default times the fade takes 0.25 s and
    // the move 0.3 s.
    popupSequence.Join(engine::Tweens::LocalMoveY(t, startY, moveInTime).SetEase(moveInEase));
    popupSequence.AppendInterval(popupDuration);
    if (canvasGroup) popupSequence.Append(engine::UITweens::Fade(canvasGroup, 0, fadeOutTime).SetEase(fadeOutEase));
    popupSequence.AppendCallback([self] { if (self) self->Deactivate(); });
    popupSequence.SetLink(this);
}

void PowerupUIPopup::Deactivate() {
    if (canvasGroup) canvasGroup->alpha = 0;
    active = false;
}

void PowerupUIPopup::ForceDeactivate() {
    popupSequence.Kill();
    engine::Handle<PowerupUIPopup> self(this);
    // With no canvas group there is nothing to fade, so the popup is released at once.
    if (!canvasGroup) {
        Deactivate();
        return;
    }
    popupSequence = engine::Tweens::NewSequence();
    popupSequence.Append(engine::UITweens::Fade(canvasGroup, 0, fadeOutTime).SetEase(fadeOutEase));
    popupSequence.AppendCallback([self] { if (self) self->Deactivate(); });
    popupSequence.SetLink(this);
}

void PowerupUIPopup::OnDestroy() { popupSequence.Kill(); }

}  // namespace game
