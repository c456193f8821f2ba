#pragma once
// A shared whole number. After its channel, a set also invokes
// OnValueChangedAction, to which code subscribes at run time.
#include <cstdint>

#include "engine/core/Event.h"
#include "game/Variables/VariableBase.h"

namespace game {

class IntVariable : public VariableBase {
    QUELMIRE_ASSET(IntVariable)
public:
    // Read freely; write through SetValue so the change is announced.
    int32_t value = 0;

    // Invoked by every set, after the change channel. Not configured, not saved.
    engine::Event<> OnValueChangedAction;

    int32_t Value() const { return value; }
    // Stores, then raises OnValueChanged when set, even when the value is
    // unchanged.
    void SetValue(int32_t newValue);

    // Adds to the value directly and raises nothing (unlike the setter).
    // Sums wrap at the 32-bit range, never clamp.
    void ApplyChange(int32_t amount);
    void ApplyChange(const IntVariable* amount);

protected:
    void DescribeValue(engine::FieldVisitor& v) override { v.Field("value", value); }
};

}  // namespace game
