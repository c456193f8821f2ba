/*
 * Declares a rock asset whose heal is over within one call, so it has no running effect to report.
 */
#pragma once
// A rock that heals; what goes past the maximum becomes timed bonus hearts.
#include "game/PowerRocks/PowerRocks.h"

namespace game {

class BonusHealthGameEvent;
class IntVariable;
class StatSO;

class HealPowerRocks : public PowerRocks {
    QUELMIRE_ASSET(HealPowerRocks)
public:
    IntVariable* playerHealth = nullptr;
    StatSO* maxHealthStat = nullptr;
    // May stay null: the surplus is then dropped, and validation does not complain.
    BonusHealthGameEvent* addBonusHealthEvent = nullptr;
    float bonusHealthDuration = 5;
    int healAmount = 0;

    std::string PowerValue() const override;
    void Trigger(const PowerRockData& data) override;
    // The rock keeps no timer, not even for the bonus health it hands out.
    bool IsActive() const override { return false; }
    float GetProgress() const override { return 0; }
    std::string GetValue() const override { return PowerValue(); }
    void Describe(engine::FieldVisitor& v) override;
    void Validate(engine::ContentErrors& errors) const override;
};

}  // namespace game
