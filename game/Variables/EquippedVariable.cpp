/*
 * Switches the held tool first and announces it second, so handlers see the new tool.
 */
#include "game/Variables/EquippedVariable.h"

#include "engine/assets/AssetRegistry.h"

namespace game {

QUELMIRE_REGISTER_ASSET(EquippedVariable)

void EquippedVariable::SetValue(Equipped newValue) {
    value = newValue;
    RaiseChanged();
}

}  // namespace game
