/*
 * Registers the asset type; the trigger's behaviour sits in its header.
 */
#include "game/Achievements/ManualAchievementTrigger.h"

#include "engine/assets/AssetRegistry.h"

namespace game {

QUELMIRE_REGISTER_ASSET(ManualAchievementTrigger)

}  // namespace game
