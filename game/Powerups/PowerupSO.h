#pragma once
// A powerup: dropped and collected like an item; collecting runs the kind's
// effect, tells the HUD and discovers the effect.
#include <string>

#include "engine/assets/FieldVisitor.h"
#include "game/Interfaces/IEffect.h"
#include "game/Interfaces/ILoot.h"
#include "game/Interfaces/IPowerupLoot.h"
#include "game/Misc/ManagedScriptableObject.h"

namespace game {

class PowerupGameEvent;

class PowerupSO : public ManagedScriptableObject, public ILoot, public IEffect, public IPowerupLoot {
public:
    std::string powerupIcon;
    std::string powerupId;
    // Keys in the effects locale table.
    std::string powerupName, powerupDesc, powerupValue;
    std::string boostIcon;
    PowerupGameEvent* OnCollectPowerup = nullptr;
    std::string effectIcon;

    void OnBegin() override {}
    void OnEnd() override {}
    virtual std::string PowerupValue() const { return {}; }
    virtual void CollectPowerup() = 0;

    // ILoot: count and origin are not used.
    void OnCollect(int count, engine::Vector3 origin) override;
    std::string GetIcon() const override { return powerupIcon; }
    // IEffect.
    std::string GetItemIcon() const override { return powerupIcon; }
    std::string GetEffectIcon() const override { return effectIcon; }
    std::string GetName() const override;
    std::string GetDesc() const override;
    bool ContributeAchievement() const override { return true; }
    // IPowerupLoot.
    const std::string& PowerupId() const override { return powerupId; }

    void Describe(engine::FieldVisitor& v) override;
};

}  // namespace game
