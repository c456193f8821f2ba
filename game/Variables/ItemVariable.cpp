/*
 * Stores the item reference, then raises the change channel.
 */
#include "game/Variables/ItemVariable.h"

#include "engine/assets/AssetRegistry.h"
#include "game/Loot/ItemScriptableObject.h"

namespace game {

QUELMIRE_REGISTER_ASSET(ItemVariable)

void ItemVariable::SetValue(ItemScriptableObject* newValue) {
    value = newValue;
    RaiseChanged();
}

// Defined here, where ItemScriptableObject is a complete type; the header only forward-declares
// it.
void ItemVariable::DescribeValue(engine::FieldVisitor& v) { v.Field("value", value); }

}  // namespace game
