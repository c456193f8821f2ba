#pragma once
// One cave's data. Generation reads its lighting and god-ray colour; floor
// building adds its tiles, walls, creatures and chest contents.
#include <memory>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/render/Material.h"
#include "engine/core/Vector.h"

namespace game {

class LightingSettingsSO;
class EnemySpawnRatesScriptableObject;
class BugAttributesScriptableObject;

class CaveDataScriptableObject : public engine::DataAsset {
    QUELMIRE_ASSET(CaveDataScriptableObject)
public:
    LightingSettingsSO* lightingSettings = nullptr;
    engine::Color godRaysColor{1, 1, 1, 1};
    // Set by the scene, not by content: materials are not assets.
    std::shared_ptr<engine::Material> fogMaterial;
    // The cave's creature table and its kinds of wall bug.
    EnemySpawnRatesScriptableObject* enemySpawnRates = nullptr;
    std::vector<BugAttributesScriptableObject*> bugs;

    void Describe(engine::FieldVisitor& v) override;
};

}  // namespace game
