/*
 * Keeps the hearts in two shared variables, health and bonusHealth, the second backed by a list of
 * timed grants. Hits enter through TakeDamage, grants through OnAddBonusHealth, and OnHealthChange
 * answers to the low-health limit. The health variables, sounds and events may be null; the step
 * that needs a missing one is left out. The heartbeat sound and the revenge target are static and
 * shared by all instances.
 */
#pragma once
// The player's hearts: timed bonus hearts that absorb hits first, revive
// charges from the revive potion, the low-health heartbeat with the
// adrenaline rush, explosive rage, and the game-end channel with the deaths.
#include <memory>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"

namespace game {

class AudioEventSO;
class BonusHealthData;
class BoolVariable;
class Enemy;
class FloatVariable;
class GameEvent;
class IntVariable;
class Player;
class PotionSO;
class SkillSO;
class StatSO;

class PlayerHealth : public engine::Behaviour {
public:
    Player* MainScript = nullptr;
    IntVariable* health = nullptr;
    IntVariable* bonusHealth = nullptr;
    StatSO* maxHealth = nullptr;
    GameEvent* gameEnd = nullptr;
    GameEvent* onRevive = nullptr;
    PotionSO* revivePotion = nullptr;
    SkillSO* adrenalineRushSkill = nullptr;
    FloatVariable* speedMultiplier = nullptr;
    FloatVariable* damageMultiplier = nullptr;
    std::shared_ptr<engine::Material> playerMaterial;
    // True from the drop to 2 hearts until health rises above 2, so the low-health effects start
    // once per drop.
    bool heartbeatActive = false;
    SkillSO* explosiveRageSkill = nullptr;
    GameEvent* onExplosiveRage = nullptr;
    IntVariable* deathCount = nullptr;
    AudioEventSO* damageSound = nullptr;
    AudioEventSO* adrenalineRushSound = nullptr;
    AudioEventSO* heartbeatSound = nullptr;
    BoolVariable* isAdrenalineRush = nullptr;
    GameEvent* lowHealthStart = nullptr;
    GameEvent* lowHealthStop = nullptr;
    BoolVariable* hasPlayerTakenDamage = nullptr;
    // Its address is also the key of the rush's speed and damage modifiers, so it identifies what
    // has to be removed.
    engine::Tween adrenalineRushTween;
    // Taken from the potion's current value at Start; each revive costs 1, and the potion's end
    // sets it to 0.
    float reviveCount = 0;
    // Set at death, cleared at the next floor start: later hits are ignored.
    bool dead = false;

    static constexpr float adrenalineRushDuration = 4;
    static constexpr float adrenalineRushSpeedBonus = 0.25f;
    static constexpr float adrenalineRushDamageBonus = 0.5f;
    static constexpr int explosiveRageRadius = 3;
    // A factor on the sword's damage, not an amount: 10 becomes 30.
    static constexpr float explosiveRageDamage = 3;
    static const char* INNER_OUTLINE_ALPHA() { return "_InnerOutlineAlpha"; }

    static engine::EventInstance& heartbeatEvent() { return statics.heartbeatEvent; }
    static Enemy* RevengeTarget() { return statics.revengeTarget.Get(); }
    static void SetRevengeTarget(Enemy* enemy);
    static void ResetStatics();

    int MaxHealth() const;
    int CurrentHealth() const;

    void TakeDamage(int damage);
    void OnHealthChange();
    void OnAddBonusHealth(std::shared_ptr<BonusHealthData> data);
    void Revive();
    void CheckReviveEnd(PotionSO* potion);
    void AdrenalineRushEnd();
    void RefreshBonusHealth();

    // A grant's hearts left after the hits it has taken.
    struct Grant {
        std::shared_ptr<BonusHealthData> data;
        int remaining = 0;
        double expiresAt = 0;
        engine::Tween timer;
    };
    // Includes grants already spent, which stay at 0 until their timers fire.
    const std::vector<std::shared_ptr<Grant>>& totalBonusHealth() const { return grants; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    struct Statics {
        engine::EventInstance heartbeatEvent;
        engine::Handle<Enemy> revengeTarget;
    };
    static Statics statics;
    int ChargeBonus(int damage);

    std::vector<std::shared_ptr<Grant>> grants;
};

// Inline, so every source file that includes the header shares this one object.
inline PlayerHealth::Statics PlayerHealth::statics{};

}  // namespace game
