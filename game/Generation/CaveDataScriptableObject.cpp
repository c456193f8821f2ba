#include "game/Generation/CaveDataScriptableObject.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/FieldVisitor.h"
#include "game/Generation/LightingSettingsSO.h"

namespace game {

QUELMIRE_REGISTER_ASSET(CaveDataScriptableObject)

void CaveDataScriptableObject::Describe(engine::FieldVisitor& v) {
    v.Field("lightingSettings", lightingSettings);
    v.Field("godRaysColor", godRaysColor);
}

}  // namespace game
