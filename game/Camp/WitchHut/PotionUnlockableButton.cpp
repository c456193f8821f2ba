/*
 * Keeps a potion button's badge in step with whether its potion is still unused and affordable,
 * and lets selection run or pause the sprite animation. The badge is worked out afresh at start
 * and on each purchase event heard while the button is enabled, since buying can change both
 * conditions.
 */
#include "game/Camp/WitchHut/PotionUnlockableButton.h"

#include "engine/render/SpriteAnimator.h"
#include "game/Camp/Blacksmith/UnlockPanel.h"
#include "game/UI/AlertIndicator.h"
#include "game/Unlockables/PotionSO.h"
#include "game/Unlockables/UnlockableSO.h"

namespace game {

void PotionUnlockableButton::Start() {
    UnlockableButton::Start();
    SetIndicatorState();
}

void PotionUnlockableButton::OnEnable() {
    UnlockableButton::OnEnable();
    bought = UnlockPanel::OnBuyUnlockStatic.Subscribe([this] { SetIndicatorState(); });
}

void PotionUnlockableButton::OnDisable() {
    UnlockableButton::OnDisable();
    bought.Reset();
}

// A missing unlockable or potion reward counts as off, so the badge is cleared instead of keeping
// its last state.
void PotionUnlockableButton::SetIndicatorState() {
    if (!indicator) return;
    UnlockableSO* u = partUnlockable;
    bool on = u && u->isPotionReward() && u->potionReward && !u->potionReward->HasUsed && u->IsAffordable(false);
    if (on) indicator->Activate();
    else indicator->Deactivate();
}

void PotionUnlockableButton::SetSelected(bool value) {
    UnlockableButton::SetSelected(value);
    if (!spriteAnimator) return;
    if (!value) spriteAnimator->Pause();
    else if (spriteAnimator->isStopped()) spriteAnimator->Play();
    else spriteAnimator->Resume();
}

}  // namespace game
