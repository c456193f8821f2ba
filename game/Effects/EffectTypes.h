/*
 * Defines the effect identifiers and the table that gives the engine a name for each of them. The
 * enum and the table are separate lists that must be kept in step by hand.
 */
#pragma once
// Every discoverable effect: powerups and power rocks. Saved by name.
#include "engine/assets/FieldVisitor.h"

namespace game {

// Values are written out, so adding an effect in the middle of the list does not renumber the
// others.
enum class EffectTypes {
    PowerupSpeed1 = 0, PowerupSpeed2 = 1, PowerupSpeed3 = 2,
    PowerupDamage1 = 3, PowerupDamage2 = 4, PowerupDamage3 = 5,
    PowerupLuck1 = 6, PowerupLuck2 = 7,
    PowerupHealth1 = 8, PowerupHealth2 = 9, PowerupHealth3 = 10,
    CrystalExplode = 11, CrystalSpeed = 12, CrystalCoin = 13, CrystalHealth = 14,
    CrystalTime = 15, CrystalGhost = 16, CrystalTeleport = 17,
};

}  // namespace game

// Stands outside namespace game because a specialization must be declared in a namespace that
// encloses its template. The compiler does not notice an enumerator without a row here.
template <>
struct engine::EnumNames<game::EffectTypes> {
    using T = game::EffectTypes;
    static constexpr std::pair<T, const char*> values[] = {
        {T::PowerupSpeed1, "PowerupSpeed1"},   {T::PowerupSpeed2, "PowerupSpeed2"},   {T::PowerupSpeed3, "PowerupSpeed3"},
        {T::PowerupDamage1, "PowerupDamage1"}, {T::PowerupDamage2, "PowerupDamage2"}, {T::PowerupDamage3, "PowerupDamage3"},
        {T::PowerupLuck1, "PowerupLuck1"},     {T::PowerupLuck2, "PowerupLuck2"},     {T::PowerupHealth1, "PowerupHealth1"},
        {T::PowerupHealth2, "PowerupHealth2"}, {T::PowerupHealth3, "PowerupHealth3"}, {T::CrystalExplode, "CrystalExplode"},
        {T::CrystalSpeed, "CrystalSpeed"},     {T::CrystalCoin, "CrystalCoin"},       {T::CrystalHealth, "CrystalHealth"},
        {T::CrystalTime, "CrystalTime"},       {T::CrystalGhost, "CrystalGhost"},     {T::CrystalTeleport, "CrystalTeleport"},
    };
};
