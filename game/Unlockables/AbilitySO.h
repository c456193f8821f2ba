#pragma once
// One of the player's three abilities (dash, energise, blast): its phase and
// cooldown are stats, and every use is announced.
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/core/Event.h"
#include "game/Interfaces/IEffect.h"
#include "game/Interfaces/IQuestable.h"

namespace game {

class GameEvent;
class StatSO;

struct AbilityIcon {
    std::string icon;
    std::string cropped;
    void Describe(engine::FieldVisitor& v) {
        v.Field("icon", icon);
        v.Field("cropped", cropped);
    }
};

class AbilitySO : public engine::DataAsset, public IQuestable, public IEffect {
    QUELMIRE_ASSET(AbilitySO)
public:
    std::string abilityName;  // keys in the effects locale table
    std::string abilityDescription;
    std::vector<AbilityIcon> abilityIcons;  // one per phase
    StatSO* cooldownStat = nullptr;
    StatSO* phaseStat = nullptr;
    GameEvent* onAbilityUsed = nullptr;

    static inline engine::Event<AbilitySO*> OnUseAbilityStatic;
    // Set by the player's ability code while an ability's damage lands.
    static inline bool TrackAbilityKill = false;

    // Set by the player's ability code while the effect runs.
    bool isActive = false;
    // The running effect's progress, written by the player's ability code.
    float progress = 0;

    std::string AbilityName() const;
    std::string AbilityDescription() const;
    bool IsMaxed() const;
    float CurrentPhase() const;
    float CurrentCooldown() const;
    std::string GetCroppedIcon() const;
    void NextPhase();
    // Whether it fired (a phase past the stat's values refuses).
    bool UseAbility();

    // IEffect.
    bool IsActive() const override { return isActive; }
    std::string GetIcon() const override;
    std::string GetItemIcon() const override { return {}; }
    std::string GetEffectIcon() const override { return {}; }
    std::string GetName() const override { return AbilityName(); }
    std::string GetDesc() const override { return AbilityDescription(); }
    std::string GetValue() const override { return {}; }
    float GetProgress() const override { return progress; }
    bool ContributeAchievement() const override { return false; }

    void Describe(engine::FieldVisitor& v) override;
    void Validate(engine::ContentErrors& errors) const override;

private:
    const AbilityIcon* PhaseIcon() const;
};

}  // namespace game
