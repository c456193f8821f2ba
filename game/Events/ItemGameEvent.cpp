/*
 * Registers the item channel as an asset type; TypedGameEvent supplies its behaviour.
 */
#include "game/Events/ItemGameEvent.h"

#include "engine/assets/AssetRegistry.h"

namespace game {

QUELMIRE_REGISTER_ASSET(ItemGameEvent)

}  // namespace game
