/*
 * Registers the unlockable channel as an asset type; TypedGameEvent supplies its behaviour.
 */
#include "game/Events/UnlockableGameEvent.h"

#include "engine/assets/AssetRegistry.h"

namespace game {

QUELMIRE_REGISTER_ASSET(UnlockableGameEvent)

}  // namespace game
