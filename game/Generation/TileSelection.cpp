/*
 * Registers TileSelection as an asset type; its data and field description come from the template
 * base.
 */
#include "game/Generation/TileSelection.h"

#include "engine/assets/AssetRegistry.h"

namespace game {

QUELMIRE_REGISTER_ASSET(TileSelection)

}  // namespace game
