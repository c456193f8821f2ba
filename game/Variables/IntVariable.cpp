/*
 * Announces a set twice, first on the channel and then through the action, while adding an amount
 * stays silent.
 */
#include "game/Variables/IntVariable.h"

#include "engine/assets/AssetRegistry.h"

namespace game {

QUELMIRE_REGISTER_ASSET(IntVariable)

namespace {
// Two's-complement wrap instead of undefined overflow.
int32_t WrappingAdd(int32_t a, int32_t b) {
    // Unsigned addition wraps by definition, so 2147483647 + 1 gives -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
}  // namespace

void IntVariable::SetValue(int32_t newValue) {
    value = newValue;
    RaiseChanged();
    OnValueChangedAction.Invoke();
}

void IntVariable::ApplyChange(int32_t amount) { value = WrappingAdd(value, amount); }

void IntVariable::ApplyChange(const IntVariable* amount) {
    if (!amount) return ReportMissingOther();
    value = WrappingAdd(value, amount->value);
}

}  // namespace game
