/*
 * Describes a rock whose whole effect happens inside Trigger, so it keeps no timer or other
 * running state.
 */
#pragma once
// A rock that explodes where its tile stood.
#include "engine/scene/World.h"
#include "game/PowerRocks/PowerRocks.h"

namespace game {

class StatSO;

class ExplodePowerRocks : public PowerRocks {
    QUELMIRE_ASSET(ExplodePowerRocks)
public:
    int explosionRadius = 5;
    // Multiplies the pickaxe's stat value.
    int explosionDamage = 5;
    // May stay null; the explosion then has no particles.
    const engine::Template* explosionEffectTemplate = nullptr;
    StatSO* pickaxeDamage = nullptr;

    std::string PowerValue() const override;
    void Trigger(const PowerRockData& data) override;
    // Nothing lasts after the blast, so there is never progress to show.
    bool IsActive() const override { return false; }
    float GetProgress() const override { return 0; }
    std::string GetValue() const override { return PowerValue(); }
    void Describe(engine::FieldVisitor& v) override;
};

}  // namespace game
