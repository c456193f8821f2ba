/*
 * Registers the powerup channel as an asset type; TypedGameEvent supplies its behaviour.
 */
#include "game/Events/PowerupGameEvent.h"

#include "engine/assets/AssetRegistry.h"

namespace game {

QUELMIRE_REGISTER_ASSET(PowerupGameEvent)

}  // namespace game
