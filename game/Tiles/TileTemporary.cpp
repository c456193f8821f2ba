#include "game/Tiles/TileTemporary.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game {

void TileTemporary::Remove() {
    if (gameObject() && !gameObject()->IsDestroyPending()) engine::Destroy(gameObject());
}

}  // namespace game
