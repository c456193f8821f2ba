#pragma once
// A shared float (multipliers, ...).
#include "game/Variables/VariableBase.h"

namespace game {

class FloatVariable : public VariableBase {
    QUELMIRE_ASSET(FloatVariable)
public:
    // Read freely; write through SetValue so the change is announced.
    float value = 0;

    float Value() const { return value; }
    // Stores, then raises OnValueChanged when set, even when the value is
    // unchanged.
    void SetValue(float newValue);

    // Adds, then raises the change channel.
    void ApplyChange(float amount);
    void ApplyChange(const FloatVariable* amount);

protected:
    void DescribeValue(engine::FieldVisitor& v) override { v.Field("value", value); }
};

}  // namespace game
