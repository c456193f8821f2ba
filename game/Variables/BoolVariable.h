#pragma once
// A shared flag (input buttons, hide switches, ...).
#include "game/Variables/VariableBase.h"

namespace game {

class BoolVariable : public VariableBase {
    QUELMIRE_ASSET(BoolVariable)
public:
    // Read freely; write through SetValue so the change is announced.
    bool value = false;

    bool Value() const { return value; }
    // Stores, then raises OnValueChanged when set, even when the value is
    // unchanged.
    void SetValue(bool newValue);

protected:
    void DescribeValue(engine::FieldVisitor& v) override { v.Field("value", value); }
};

}  // namespace game
