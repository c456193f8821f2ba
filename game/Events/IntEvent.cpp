/*
 * Registers the whole-number channel as an asset type; TypedGameEvent supplies its behaviour.
 */
#include "game/Events/IntEvent.h"

#include "engine/assets/AssetRegistry.h"

namespace game {

QUELMIRE_REGISTER_ASSET(IntEvent)

}  // namespace game
