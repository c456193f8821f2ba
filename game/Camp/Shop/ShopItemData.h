#pragma once
// One stock entry of a shop tab.
#include <string>

namespace game {

struct ShopItemData {
    std::string itemId;
    int itemCount = 0;
    ShopItemData() = default;
    ShopItemData(std::string id, int count) : itemId(std::move(id)), itemCount(count) {}
    bool operator==(const ShopItemData&) const = default;
};

}  // namespace game
