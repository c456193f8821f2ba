/*
 * Applies hits, timed bonus hearts and revives to the shared health variables. TakeDamage spends
 * bonus grants first, then health, and then checks for explosive rage, revive and death in that
 * order. The grants list is the source of the bonus count, and RefreshBonusHealth copies its sum
 * into the variable after a change. OnHealthChange reads the health variable by itself and runs
 * the heartbeat and the adrenaline rush, whose modifiers must be removed under the key they were
 * added with.
 */
#include "game/Player/PlayerHealth.h"

#include <algorithm>

#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Audio/AudioManager.h"
#include "game/Enemy/Enemy.h"
#include "game/Enemy/Explosion.h"
#include "game/Events/GameEvent.h"
#include "game/Managers/GameManager.h"
#include "game/Player/BonusHealthData.h"
#include "game/Player/Player.h"
#include "game/Player/PlayerAttack.h"
#include "game/Player/StatModifiers.h"
#include "game/Skills/SkillSO.h"
#include "game/UI/PotionTracker.h"
#include "game/Unlockables/PotionSO.h"
#include "game/Unlockables/StatSO.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/FloatVariable.h"
#include "game/Variables/IntVariable.h"

namespace game {

namespace {
void ExplodeAroundPlayer(PlayerHealth& h) {
    if (!h.MainScript) return;
    float damage = h.MainScript->playerAttack ? h.MainScript->playerAttack->GetDamage() : 0.0f;
    Explosion::Explode(h.MainScript->transform()->position(), PlayerHealth::explosiveRageRadius,
                       damage * PlayerHealth::explosiveRageDamage, false, false);
}
void RememberRevengeTarget() {
    if (Enemy* e = Enemy::LastDamagedPlayer.Get()) PlayerHealth::SetRevengeTarget(e);
}
}  // namespace

QUELMIRE_STATIC_RESET(PlayerHealth) { PlayerHealth::ResetStatics(); }

void PlayerHealth::ResetStatics() {
    // Released before the struct is overwritten, or the handle to the sound would be lost.
    if (statics.heartbeatEvent.isValid()) statics.heartbeatEvent.release();
    statics = Statics{};
}

void PlayerHealth::SetRevengeTarget(Enemy* enemy) { statics.revengeTarget.Reset(enemy); }

int PlayerHealth::MaxHealth() const { return maxHealth ? static_cast<int>(maxHealth->GetStatValue()) : 0; }

int PlayerHealth::CurrentHealth() const { return (health ? health->value : 0) + (bonusHealth ? bonusHealth->value : 0); }

void PlayerHealth::Awake() {
    if (bonusHealth) bonusHealth->SetValue(0);
    if (health) health->SetValue(MaxHealth());
    if (playerMaterial) playerMaterial->SetFloat(INNER_OUTLINE_ALPHA(), 0);
    if (isAdrenalineRush) isAdrenalineRush->SetValue(false);
}

void PlayerHealth::OnEnable() {
    enabledSubscriptions += PotionTracker::OnPotionExpire.Subscribe([this](PotionSO* p) { CheckReviveEnd(p); });
}

void PlayerHealth::OnDisable() {
    // The rush is cut off here, so its modifiers are taken away by hand instead of by
    // AdrenalineRushEnd.
    adrenalineRushTween.Kill();
    StatModifiers::Remove(speedMultiplier, &adrenalineRushTween);
    StatModifiers::Remove(damageMultiplier, &adrenalineRushTween);
    for (auto& g : grants) g->timer.Kill();
}

void PlayerHealth::Start() {
    // Revive charges exist only while the potion runs.
    reviveCount = revivePotion && revivePotion->IsActive() ? revivePotion->GetCurrentValue() : 0;
    if (heartbeatSound) statics.heartbeatEvent = AudioManager::CreateInstance(heartbeatSound->eventReference);
}

int PlayerHealth::ChargeBonus(int damage) {
    // Soonest expiry pays first; a spent heart is gone for good.
    std::vector<std::shared_ptr<Grant>> order = grants;
    // Sorts a copy: the list keeps its order, while the shared pointers let the deductions reach
    // the real grants. A hit of 3 against grants of 1 and 1 empties both and returns 1.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a->expiresAt < b->expiresAt; });
    for (auto& g : order) {
        if (damage <= 0) break;
        int take = std::min(damage, g->remaining);
        g->remaining -= take;
        damage -= take;
    }
    return damage;
}

void PlayerHealth::TakeDamage(int damage) {
    if (dead) return;
    int before = health ? health->value : 0;
    if (hasPlayerTakenDamage) hasPlayerTakenDamage->SetValue(true);
    if (damageSound) damageSound->PlayOneShot();

    int toHearts = damage;
    if (bonusHealth && bonusHealth->value >= 1) {
        toHearts = ChargeBonus(damage);
        RefreshBonusHealth();
    }
    if (health) health->SetValue(health->value - toHearts);

    // Needs full health before the hit and a heart really lost from it, so a hit absorbed by bonus
    // hearts sets nothing off. It runs before the death check, so a fatal hit can trigger it too.
    if (maxHealth && maxHealth->GetStatValue() == static_cast<float>(before) && health && before > health->value &&
        explosiveRageSkill && explosiveRageSkill->IsUnlocked()) {
        if (onExplosiveRage) onExplosiveRage->Raise();
        ExplodeAroundPlayer(*this);
    }
    if (!health || health->value > 0) return;
    if (reviveCount > 0) {
        Revive();
        return;
    }
    // Set before gameEnd is raised, so damage dealt in response to it is already ignored.
    dead = true;
    if (MainScript) MainScript->StopFootsteps();
    if (gameEnd) gameEnd->Raise();
    if (deathCount) deathCount->SetValue(deathCount->value + 1);
}

void PlayerHealth::Revive() {
    // An absolute value, so damage beyond the last heart isn't carried over; a maximum of 2 gives
    // 2.
    if (health) health->SetValue(std::min(3, MaxHealth()));
    reviveCount -= 1;
    if (onRevive) onRevive->Raise();
    RememberRevengeTarget();
}

void PlayerHealth::CheckReviveEnd(PotionSO* potion) {
    // The null test matters when no revivePotion is set: two null pointers would compare equal.
    if (potion && potion == revivePotion) reviveCount = 0;
}

void PlayerHealth::OnHealthChange() {
    int h = health ? health->value : 0;
    // The flag makes this run once per drop: 3 to 2 starts it, 2 to 1 does nothing more, and
    // healing to 3 arms it again. Bonus hearts don't count here.
    if (GameManager::Ingame && !heartbeatActive && h <= 2) {
        heartbeatActive = true;
        statics.heartbeatEvent.start();
        if (lowHealthStart) lowHealthStart->Raise();
        if (adrenalineRushSkill && adrenalineRushSkill->IsUnlocked()) {
            // A rush still running is ended before the modifiers go in again, since both would use
            // the same key.
            if (adrenalineRushTween.IsActive()) adrenalineRushTween.Complete();
            StatModifiers::Add(speedMultiplier, &adrenalineRushTween, adrenalineRushSpeedBonus);
            StatModifiers::Add(damageMultiplier, &adrenalineRushTween, adrenalineRushDamageBonus);
            if (playerMaterial) engine::Tweens::MaterialFloat(playerMaterial.get(), INNER_OUTLINE_ALPHA(), 0.15f, 0.5f);
            if (adrenalineRushSound) adrenalineRushSound->PlayOneShot();
            // The parameter runs the other way round: 0 during the rush, 1 after it.
            AudioManager::SetGlobalParameter("adrenaline_rush", 0);
            if (isAdrenalineRush) isAdrenalineRush->SetValue(true);
            adrenalineRushTween = engine::Tweens::DelayedCall(adrenalineRushDuration, [this] { AdrenalineRushEnd(); }).SetLink(this);
        }
    }
    // Healing ends the heartbeat but not the rush, which runs out on its own timer.
    if (heartbeatActive && h > 2) {
        heartbeatActive = false;
        statics.heartbeatEvent.stop(engine::StopMode::AllowFadeout);
        if (lowHealthStop) lowHealthStop->Raise();
    }
}

void PlayerHealth::AdrenalineRushEnd() {
    StatModifiers::Remove(speedMultiplier, &adrenalineRushTween);
    StatModifiers::Remove(damageMultiplier, &adrenalineRushTween);
    if (playerMaterial) engine::Tweens::MaterialFloat(playerMaterial.get(), INNER_OUTLINE_ALPHA(), 0.0f, 0.5f);
    AudioManager::SetGlobalParameter("adrenaline_rush", 1);
    if (isAdrenalineRush) isAdrenalineRush->SetValue(false);
}

void PlayerHealth::OnAddBonusHealth(std::shared_ptr<BonusHealthData> data) {
    if (!data) return;
    auto grant = std::make_shared<Grant>();
    grant->data = data;
    grant->remaining = std::max(0, data->amount);
    grant->expiresAt = engine::Time::time + data->duration;
    grants.push_back(grant);
    RefreshBonusHealth();
    // The timer belongs to the grant, so a strong pointer in its callback would make the grant
    // keep itself alive.
    std::weak_ptr<Grant> weak = grant;
    grant->timer = engine::Tweens::DelayedCall(data->duration, [this, weak] {
        auto g = weak.lock();
        // Expiry removes whatever hearts are left, and also a grant already spent, which stays in
        // the list at 0 until then.
        grants.erase(std::remove(grants.begin(), grants.end(), g), grants.end());
        RefreshBonusHealth();
    }).SetLink(this);
}

void PlayerHealth::RefreshBonusHealth() {
    int sum = 0;
    for (auto& g : grants) sum += g->remaining;
    if (bonusHealth) bonusHealth->SetValue(sum);
}

}  // namespace game
