/*
 * Registers the positioned-spawn channel as an asset type; TypedGameEvent supplies its behaviour.
 */
#include "game/Events/ManualEnemySpawnGameEvent.h"

#include "engine/assets/AssetRegistry.h"

namespace game {

QUELMIRE_REGISTER_ASSET(ManualEnemySpawnGameEvent)

}  // namespace game
