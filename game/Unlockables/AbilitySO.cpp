/*
 * Answers questions about an ability from its two stats and announces its use. The phase is the
 * current value of phaseStat and doubles as the index into abilityIcons, while NextPhase moves
 * that stat's index, so all readers see the new phase at once. UseAbility only checks the phase
 * and raises events; it neither tests the cooldown nor runs the effect.
 */
#include "game/Unlockables/AbilitySO.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "game/Events/GameEvent.h"
#include "game/Loot/EconomyText.h"
#include "game/Unlockables/StatSO.h"

namespace game {

// Static state outlives any single asset, so listeners and the kill flag would otherwise carry
// over past a reset.
QUELMIRE_STATIC_RESET(AbilitySO) {
    AbilitySO::OnUseAbilityStatic.Clear();
    AbilitySO::TrackAbilityKill = false;
}

std::string AbilitySO::AbilityName() const { return EconomyText::Get(EconomyText::EffectsTable, abilityName); }
std::string AbilitySO::AbilityDescription() const {
    return EconomyText::Get(EconomyText::EffectsTable, abilityDescription);
}

bool AbilitySO::IsMaxed() const { return phaseStat && phaseStat->IsMaxed(); }
float AbilitySO::CurrentPhase() const { return phaseStat ? phaseStat->GetStatValue(0) : 0.0f; }
float AbilitySO::CurrentCooldown() const { return cooldownStat ? cooldownStat->GetStatValue(0) : 0.0f; }

const AbilityIcon* AbilitySO::PhaseIcon() const {
    float p = CurrentPhase();
    // The range is tested while p is still a float, because a negative value can't be cast to
    // size_t meaningfully. An empty icon list fails for any phase.
    if (p < 0 || p >= static_cast<float>(abilityIcons.size())) {
        engine::Log::Error("Invalid phase index for ability icon.");
        return nullptr;
    }
    return &abilityIcons[static_cast<size_t>(p)];
}

std::string AbilitySO::GetIcon() const {
    const AbilityIcon* i = PhaseIcon();
    return i ? i->icon : std::string();
}

std::string AbilitySO::GetCroppedIcon() const {
    const AbilityIcon* i = PhaseIcon();
    return i ? i->cropped : std::string();
}

void AbilitySO::NextPhase() {
    // At the last level SetStatIndex logs a warning and stays there, so calling this on a maxed
    // ability changes nothing.
    if (phaseStat) phaseStat->SetStatIndex(phaseStat->StatIndex() + 1);
}

bool AbilitySO::UseAbility() {
    // Compares the stat's value, not its index, with the number of values: with three values,
    // phase 2 fires and phase 3 is refused.
    if (!phaseStat || CurrentPhase() >= static_cast<float>(phaseStat->StatValueCount())) {
        engine::Log::Error("This ability level is higher than max");
        return false;
    }
    // The asset's own event is optional and goes first; the static one follows for listeners to
    // all abilities.
    if (onAbilityUsed) onAbilityUsed->Raise();
    OnUseAbilityStatic.Invoke(this);
    return true;
}

void AbilitySO::Describe(engine::FieldVisitor& v) {
    v.Field("abilityName", abilityName);
    v.Field("abilityDescription", abilityDescription);
    v.Field("abilityIcons", abilityIcons);
    v.Field("cooldownStat", cooldownStat);
    v.Field("phaseStat", phaseStat);
    v.Field("onAbilityUsed", onAbilityUsed);
}

void AbilitySO::Validate(engine::ContentErrors& errors) const {
    if (!phaseStat) errors.Add(name, "phaseStat", "ability '" + name + "' names no phase stat");
    if (!cooldownStat) errors.Add(name, "cooldownStat", "ability '" + name + "' names no cooldown stat");
}

QUELMIRE_REGISTER_ASSET(AbilitySO)

}  // namespace game
