/*
 * Registers the power-rock channel as an asset type; TypedGameEvent supplies its behaviour.
 */
#include "game/Events/PowerRocksGameEvent.h"

#include "engine/assets/AssetRegistry.h"

namespace game {

QUELMIRE_REGISTER_ASSET(PowerRocksGameEvent)

}  // namespace game
