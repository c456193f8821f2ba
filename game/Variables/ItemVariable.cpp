#include "game/Variables/ItemVariable.h"

#include "engine/assets/AssetRegistry.h"

#if __has_include("game/Loot/ItemScriptableObject.h")
#include "game/Loot/ItemScriptableObject.h"
#define QUELMIRE_HAVE_ITEM_DEFINITION 1
#endif

namespace game {

QUELMIRE_REGISTER_ASSET(ItemVariable)

void ItemVariable::SetValue(ItemScriptableObject* newValue) {
    value = newValue;
    RaiseChanged();
}

void ItemVariable::DescribeValue(engine::FieldVisitor& v) {
#ifdef QUELMIRE_HAVE_ITEM_DEFINITION
    v.Field("value", value);
#else
    // Until item definitions exist, only "no item" can be read or written.
    if (v.Writing()) {
        v.JsonObject()["value"] = nullptr;
        return;
    }
    v.MarkUsed("value");
    auto& j = v.JsonObject();
    if (auto it = j.find("value"); it != j.end() && !it->is_null()) v.Error("value", "item definitions are not available");
#endif
}

}  // namespace game
