/*
 * Unlinks a dying tile from its map; the derived part is already gone, so Forget must not call
 * GetGameObject on it.
 */
#include "game/Generation/ITile.h"

#include "game/Generation/TileMap.h"

namespace game {

ITile::~ITile() {
    if (placedIn) placedIn->Forget(this);
}

}  // namespace game
