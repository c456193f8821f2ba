#pragma once
// The two sides of a trade.
#include "engine/assets/FieldVisitor.h"

namespace game {

enum class ShopTypes { Buy = 0, Sell = 1 };

}  // namespace game

template <>
struct engine::EnumNames<game::ShopTypes> {
    static constexpr std::pair<game::ShopTypes, const char*> values[] = {
        {game::ShopTypes::Buy, "Buy"}, {game::ShopTypes::Sell, "Sell"}};
};
