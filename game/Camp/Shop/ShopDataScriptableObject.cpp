/*
 * Supplies a shop tab's refresh-time variable and lets content name one.
 */
#include "game/Camp/Shop/ShopDataScriptableObject.h"

#include "engine/assets/AssetRegistry.h"
#include "game/Variables/TimeVariable.h"

namespace game {

TimeVariable* ShopPanelData::EnsureRefreshTime() {
    if (refreshTime) return refreshTime;
    // Made once and held by the shared pointer, so the raw refreshTime stays valid as long as this
    // data lives.
    if (!ownRefreshTime) ownRefreshTime = std::make_shared<TimeVariable>();
    refreshTime = ownRefreshTime.get();
    return refreshTime;
}

void ShopDataScriptableObject::Describe(engine::FieldVisitor& v) {
    // Content may name the refresh-time variable asset.
    v.Field("refreshTime", Value.refreshTime);
}

QUELMIRE_REGISTER_ASSET(ShopDataScriptableObject)

}  // namespace game
