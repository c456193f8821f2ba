#pragma once
// A shared local date and time; never set is DateTime::MinValue().
#include "engine/core/Clock.h"
#include "game/Variables/VariableBase.h"

namespace game {

class TimeVariable : public VariableBase {
    QUELMIRE_ASSET(TimeVariable)
public:
    // Read freely; write through SetValue so the change is announced.
    engine::DateTime value{};

    const engine::DateTime& Value() const { return value; }
    // Stores, then raises OnValueChanged when set, even when the value is
    // unchanged.
    void SetValue(const engine::DateTime& newValue);

protected:
    void DescribeValue(engine::FieldVisitor& v) override { v.Field("value", value); }
};

}  // namespace game
