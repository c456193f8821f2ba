/*
 * Registers the position channel as an asset type; TypedGameEvent supplies its behaviour.
 */
#include "game/Events/Vector3Event.h"

#include "engine/assets/AssetRegistry.h"

namespace game {

QUELMIRE_REGISTER_ASSET(Vector3Event)

}  // namespace game
