#pragma once
// A shop tab's saved stock and when it next refreshes.
#include <memory>
#include <vector>

#include "game/Camp/Shop/ShopItemData.h"

namespace game {

class TimeVariable;

struct ShopPanelData {
    std::vector<ShopItemData> itemSelection;
    // None on a fresh panel. A configured variable asset, or one the panel
    // made for itself (see EnsureRefreshTime).
    TimeVariable* refreshTime = nullptr;

    // Gives the refresh time, making an own variable when there is none.
    TimeVariable* EnsureRefreshTime();

private:
    std::shared_ptr<TimeVariable> ownRefreshTime;
};

}  // namespace game
