#pragma once
// Anything that can drop and be collected: items, coins, powerups.
#include <string>

#include "engine/core/Vector.h"
#include "game/Interfaces/InterfaceRef.h"

namespace game {

class ILoot {
public:
    static constexpr const char* kRoleName = "loot";
    virtual ~ILoot() = default;
    // `origin` is the interface-space point the units fly from; zero for
    // loot picked up in the world.
    virtual void OnCollect(int count, engine::Vector3 origin) = 0;
    // Sprite name of the drop's icon.
    virtual std::string GetIcon() const = 0;
};

}  // namespace game

template <>
struct engine::FieldTraits<game::ILoot*> : game::InterfaceRefTraits<game::ILoot> {};
