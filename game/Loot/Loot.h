#pragma once
// The content of one dropped object: what it is and how many.
#include "engine/core/Vector.h"
#include "game/Interfaces/ILoot.h"

namespace game {

class Loot {
public:
    ILoot* lootType = nullptr;
    int lootCount = 1;

    Loot() = default;
    // Stores the count as given, even below 1.
    Loot(ILoot* type, int count) : lootType(type), lootCount(count) {}

    int ItemCount() const { return lootCount; }
    // At least 1.
    void SetItemCount(int value) { lootCount = value < 1 ? 1 : value; }
    void OnCollect(engine::Vector3 origin) {
        if (lootType) lootType->OnCollect(lootCount, origin);
    }
};

}  // namespace game
