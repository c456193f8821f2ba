/*
 * Stores the new time before raising, so handlers read the updated value.
 */
#include "game/Variables/TimeVariable.h"

#include "engine/assets/AssetRegistry.h"

namespace game {

QUELMIRE_REGISTER_ASSET(TimeVariable)

void TimeVariable::SetValue(const engine::DateTime& newValue) {
    value = newValue;
    RaiseChanged();
}

}  // namespace game
