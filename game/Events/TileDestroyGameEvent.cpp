/*
 * Registers the tile-destruction channel as an asset type; TypedGameEvent supplies its behaviour.
 */
#include "game/Events/TileDestroyGameEvent.h"

#include "engine/assets/AssetRegistry.h"

namespace game {

QUELMIRE_REGISTER_ASSET(TileDestroyGameEvent)

}  // namespace game
