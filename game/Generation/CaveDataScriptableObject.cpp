#include "game/Generation/CaveDataScriptableObject.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/FieldVisitor.h"
#include "game/Enemy/BugAttributesScriptableObject.h"
#include "game/Enemy/EnemySpawnRatesScriptableObject.h"
#include "game/Generation/LightingSettingsSO.h"

namespace game {

QUELMIRE_REGISTER_ASSET(CaveDataScriptableObject)

void CaveDataScriptableObject::Describe(engine::FieldVisitor& v) {
    v.Field("lightingSettings", lightingSettings);
    v.Field("godRaysColor", godRaysColor);
    v.Field("enemySpawnRates", enemySpawnRates);
    v.Field("bugs", bugs);
}

}  // namespace game
