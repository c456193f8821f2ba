/*
 * Writes a shared float and raises the change channel after each write. A null amount is logged
 * and raises nothing.
 */
#include "game/Variables/FloatVariable.h"

#include "engine/assets/AssetRegistry.h"

namespace game {

QUELMIRE_REGISTER_ASSET(FloatVariable)

void FloatVariable::SetValue(float newValue) {
    value = newValue;
    RaiseChanged();
}

void FloatVariable::ApplyChange(float amount) {
    value += amount;
    RaiseChanged();
}

void FloatVariable::ApplyChange(const FloatVariable* amount) {
    if (!amount) return ReportMissingOther();
    ApplyChange(amount->value);
}

}  // namespace game
