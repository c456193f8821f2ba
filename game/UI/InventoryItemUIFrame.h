#pragma once
// An inventory slot: the item frame plus a badge for an item the player has
// but has not looked at yet.
#include "game/UI/ItemUIFrame.h"

namespace game {

class AlertIndicator;

class InventoryItemUIFrame : public ItemUIFrame {
public:
    engine::Handle<AlertIndicator> alertIndicator;

    void SetupFrame() override;
};

}  // namespace game
