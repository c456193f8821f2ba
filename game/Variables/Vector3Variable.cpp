/*
 * Sets or shifts a shared vector and raises the change channel after the write.
 */
#include "game/Variables/Vector3Variable.h"

#include "engine/assets/AssetRegistry.h"

namespace game {

QUELMIRE_REGISTER_ASSET(Vector3Variable)

void Vector3Variable::SetValue(const engine::Vector3& newValue) {
    value = newValue;
    RaiseChanged();
}

// The raise waits for all three components, so handlers don't see a half-moved vector.
void Vector3Variable::ApplyChange(const engine::Vector3& amount) {
    value.x += amount.x;
    value.y += amount.y;
    value.z += amount.z;
    RaiseChanged();
}

void Vector3Variable::ApplyChange(const Vector3Variable* amount) {
    if (!amount) return ReportMissingOther();
    ApplyChange(amount->value);
}

}  // namespace game
