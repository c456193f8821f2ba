/*
 * Registers the bonus-health channel as an asset type; TypedGameEvent supplies its behaviour.
 */
#include "game/Events/BonusHealthGameEvent.h"

#include "engine/assets/AssetRegistry.h"

namespace game {

QUELMIRE_REGISTER_ASSET(BonusHealthGameEvent)

}  // namespace game
