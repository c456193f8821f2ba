/*
 * Registers the spawn-request channel as an asset type; TypedGameEvent supplies its behaviour.
 */
#include "game/Events/EnemySpawnGameEvent.h"

#include "engine/assets/AssetRegistry.h"

namespace game {

QUELMIRE_REGISTER_ASSET(EnemySpawnGameEvent)

}  // namespace game
