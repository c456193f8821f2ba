#pragma once
// A shared 3-vector (the player's position, the move input, ...).
#include "engine/core/Vector.h"
#include "game/Variables/VariableBase.h"

namespace game {

class Vector3Variable : public VariableBase {
    QUELMIRE_ASSET(Vector3Variable)
public:
    // Read freely; write through SetValue so the change is announced.
    engine::Vector3 value{};

    const engine::Vector3& Value() const { return value; }
    // Stores, then raises OnValueChanged when set, even when the value is
    // unchanged.
    void SetValue(const engine::Vector3& newValue);

    // Adds component by component, then raises the change channel.
    void ApplyChange(const engine::Vector3& amount);
    void ApplyChange(const Vector3Variable* amount);

protected:
    void DescribeValue(engine::FieldVisitor& v) override { v.Field("value", value); }
};

}  // namespace game
