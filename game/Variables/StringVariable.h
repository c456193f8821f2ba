#pragma once
// A shared text, which may be none.
#include <optional>
#include <string>

#include "game/Variables/VariableBase.h"

namespace game {

class StringVariable : public VariableBase {
    QUELMIRE_ASSET(StringVariable)
public:
    // Read freely; write through SetValue so the change is announced.
    std::optional<std::string> value{};

    const std::optional<std::string>& Value() const { return value; }
    // Stores, then raises OnValueChanged when set, even when the value is
    // unchanged.
    void SetValue(const std::optional<std::string>& newValue);

    // Sets the old text (none counts as empty) followed by the amount, through
    // the setter, so it raises.
    void ApplyChange(const std::string& amount);
    void ApplyChange(const StringVariable* amount);
    // The text, or empty when none.
    std::string Text() const { return value.value_or(std::string()); }

protected:
    void DescribeValue(engine::FieldVisitor& v) override { v.Field("value", value); }
};

}  // namespace game
