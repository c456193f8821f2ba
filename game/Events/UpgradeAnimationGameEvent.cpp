/*
 * Registers the reveal channel as an asset type; TypedGameEvent supplies its behaviour.
 */
#include "game/Events/UpgradeAnimationGameEvent.h"

#include "engine/assets/AssetRegistry.h"

namespace game {

QUELMIRE_REGISTER_ASSET(UpgradeAnimationGameEvent)

}  // namespace game
