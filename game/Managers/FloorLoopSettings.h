#pragma once
// The cave scene's configuration of the run: cave data per cave, one
// weighted settings list per floor, the lever threshold, the music and the
// countdown's times. Content, so a test can swap the floors.
#include <map>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/assets/FieldVisitor.h"
#include "game/Generation/CaveGimmicksData.h"
#include "game/Managers/LevelManager.h"

namespace game {

class AudioEventSO;
class SpecialRoomScriptableObject;

class FloorLoopSettings : public engine::DataAsset {
    QUELMIRE_ASSET(FloorLoopSettings)
public:
    std::vector<LevelManager::TypeTiles> typeTiles;
    std::vector<LevelManager::TypeSettingList> typeSettings;
    std::map<LevelManager::CaveVariants, std::vector<AudioEventSO*>> caveMusic;
    float defaultNMin = 0.5f;
    float defaultNMax = 0.75f;
    // The countdown's times: seconds at the start, per floor, where the
    // ticking starts, and the last stretch whose ticks lengthen from
    // extendedMultiplier.x to .y.
    int maxTime = 180;
    int newFloorTime = 30;
    int lowTimeThreshold = 10;
    float extendedPeriod = 10;
    engine::Vector2 extendedMultiplier{1, 1.5f};
    // The special floors: the weighted rooms of the two special floors, the
    // last floor's gem room (the final one in the Lava cave), the tutorial
    // and the ore room. Traps and bushes of the Dungeon and Jungle caves.
    std::vector<LevelManager::TypeSpecialSettings> typeSpecialSettings;
    SpecialRoomScriptableObject* gemRoom = nullptr;
    SpecialRoomScriptableObject* finalGemRoom = nullptr;
    SpecialRoomScriptableObject* tutorialRoom = nullptr;
    SpecialRoomScriptableObject* oreRoom = nullptr;
    CaveGimmicksData gimmicksData;

    void Describe(engine::FieldVisitor& v) override;
    void Validate(engine::ContentErrors& errors) const override;
};

}  // namespace game
