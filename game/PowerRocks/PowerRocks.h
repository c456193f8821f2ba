#pragma once
// A power rock: held by a minable tile and set off when the tile breaks. Each
// kind adds its own effect; every kind is discovered in the effect registry.
#include <string>

#include "engine/assets/FieldVisitor.h"
#include "game/Interfaces/IEffect.h"
#include "game/Misc/ManagedScriptableObject.h"
#include "game/PowerRocks/PowerRockData.h"

namespace game {

class AudioEventSO;

class PowerRocks : public ManagedScriptableObject, public IEffect {
public:
    std::string effectIcon, itemIcon;
    // Keys in the effects locale table.
    std::string powerName, powerDesc, powerValue;
    AudioEventSO* rockStartSound = nullptr;

    void OnBegin() override {}
    void OnEnd() override {}
    virtual std::string PowerValue() const { return {}; }
    // The common start: the start sound and the discovery.
    virtual void Trigger(const PowerRockData& data);
    std::string PowerName() const;
    // Tiles that break set off their power rock through this, then tell the
    // indicators on the tile's own channel.
    static void InstallTileHook();
    std::string PowerDesc() const;

    std::string GetIcon() const override { return effectIcon; }
    std::string GetItemIcon() const override { return itemIcon; }
    std::string GetEffectIcon() const override { return effectIcon; }
    std::string GetName() const override { return PowerName(); }
    std::string GetDesc() const override { return PowerDesc(); }
    bool ContributeAchievement() const override { return true; }

    void Describe(engine::FieldVisitor& v) override;
};

}  // namespace game
