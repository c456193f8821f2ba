/*
 * Registers the creature channel as an asset type; TypedGameEvent supplies its behaviour.
 */
#include "game/Events/EnemyGameEvent.h"

#include "engine/assets/AssetRegistry.h"

namespace game {

QUELMIRE_REGISTER_ASSET(EnemyGameEvent)

}  // namespace game
