#pragma once
// One row of a cave card's contents: a tile type and the item shown for it.
#include "engine/assets/FieldVisitor.h"

namespace game {

class ItemScriptableObject;
class TileScriptableObject;

struct AvailableItem {
    TileScriptableObject* tile = nullptr;
    ItemScriptableObject* mainItem = nullptr;
};

}  // namespace game
