/*
 * Sets off one explosion at the triggering tile's position, with damage scaled from the pickaxe
 * stat, and plays an optional particle effect there.
 */
#include "game/PowerRocks/ExplodePowerRocks.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "game/Enemy/Explosion.h"
#include "game/Loot/EconomyText.h"
#include "game/Unlockables/StatSO.h"

namespace game {

std::string ExplodePowerRocks::PowerValue() const {
    return EconomyText::Format(EconomyText::Get(EconomyText::EffectsTable, powerValue), std::to_string(explosionRadius));
}

void ExplodePowerRocks::Trigger(const PowerRockData& data) {
    PowerRocks::Trigger(data);
    // explosionDamage is a factor, not a damage amount: a stat value of 3 times 5 deals 15.
    // Without a stat the damage is 0, though the explosion still runs.
    float damage = (pickaxeDamage ? pickaxeDamage->GetStatValue() : 0.0f) * static_cast<float>(explosionDamage);
    Explosion::Explode(data.position, explosionRadius, damage, false, false);
    // The effect is dropped quietly if there is no template, no instance or no particle system.
    if (explosionEffectTemplate)
        if (auto* fx = engine::Instantiate(*explosionEffectTemplate, data.position))
            if (auto* ps = fx->GetComponent<engine::ParticleSystem>()) ps->Play();
}

void ExplodePowerRocks::Describe(engine::FieldVisitor& v) {
    PowerRocks::Describe(v);
    v.Field("explosionRadius", explosionRadius);
    v.Field("explosionDamage", explosionDamage);
    v.Field("pickaxeDamage", pickaxeDamage);
}

QUELMIRE_REGISTER_ASSET(ExplodePowerRocks)

}  // namespace game
