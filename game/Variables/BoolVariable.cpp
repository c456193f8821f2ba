/*
 * Stores the flag before raising, so handlers on the channel read the new one.
 */
#include "game/Variables/BoolVariable.h"

#include "engine/assets/AssetRegistry.h"

namespace game {

QUELMIRE_REGISTER_ASSET(BoolVariable)

void BoolVariable::SetValue(bool newValue) {
    value = newValue;
    RaiseChanged();
}

}  // namespace game
