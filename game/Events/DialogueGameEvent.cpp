/*
 * Registers the dialogue channel as an asset type; TypedGameEvent supplies its behaviour.
 */
#include "game/Events/DialogueGameEvent.h"

#include "engine/assets/AssetRegistry.h"

namespace game {

QUELMIRE_REGISTER_ASSET(DialogueGameEvent)

}  // namespace game
