#include "game/Managers/FloorLoopSettings.h"

#include "engine/assets/AssetRegistry.h"

#include "game/Audio/AudioEventSO.h"
#include "game/Generation/CaveDataScriptableObject.h"
#include "game/Generation/GenerationSettingsScriptableObject.h"

namespace game {

QUELMIRE_REGISTER_ASSET(FloorLoopSettings)

}  // namespace game
