#pragma once
// The saved side of one shop tab (buy or sell).
#include "engine/assets/DataAsset.h"
#include "engine/assets/FieldVisitor.h"
#include "game/Camp/Shop/ShopPanelData.h"

namespace game {

class ShopDataScriptableObject : public engine::DataAsset {
    QUELMIRE_ASSET(ShopDataScriptableObject)
public:
    ShopPanelData Value;

    void Describe(engine::FieldVisitor& v) override;
};

}  // namespace game
