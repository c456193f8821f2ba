#pragma once
// A shared reference to an item definition.
#include "game/Variables/VariableBase.h"

namespace game {

class ItemScriptableObject;

class ItemVariable : public VariableBase {
    QUELMIRE_ASSET(ItemVariable)
public:
    // Read freely; write through SetValue so the change is announced.
    ItemScriptableObject* value = nullptr;

    ItemScriptableObject* Value() const { return value; }
    // Stores, then raises OnValueChanged when set, even when the value is
    // unchanged.
    void SetValue(ItemScriptableObject* newValue);

protected:
    // Content names the item asset: {"value": "Copper Ore"}.
    void DescribeValue(engine::FieldVisitor& v) override;
};

}  // namespace game
