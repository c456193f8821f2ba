/*
 * Reacts to a brew by scheduling one deferred check, which unlocks the achievement if the whole
 * potion list passes.
 */
#include "game/Achievements/PotionAchievementTrigger.h"

#include "engine/assets/AssetRegistry.h"
#include "game/Camp/WitchHut/PotionUnlockPanel.h"
#include "game/Unlockables/PotionSO.h"

namespace game {

void PotionAchievementTrigger::OnInit() {
    subscription = PotionUnlockPanel::OnBrewPotionStatic.Subscribe([this] {
        // Several brews before the deferred call runs share one check.
        if (nextFrame.IsActive()) return;
        nextFrame = engine::Tweens::DelayedCall(0, [this] { CheckProgress(); });
    });
}

void PotionAchievementTrigger::OnReset() {
    subscription.Reset();
    // The deferred lambda captures this, so a pending check must not outlive the reset.
    nextFrame.Kill();
}

void PotionAchievementTrigger::CheckProgress() {
    // Without this an empty list would fall through the loop and unlock at once.
    if (potions.empty()) return;
    for (PotionSO* p : potions)
        if (!p || !p->IsActive()) return;
    Unlock();
}

void PotionAchievementTrigger::Describe(engine::FieldVisitor& v) {
    AchievementTrigger::Describe(v);
    v.Field("potions", potions);
}

QUELMIRE_REGISTER_ASSET(PotionAchievementTrigger)

}  // namespace game
