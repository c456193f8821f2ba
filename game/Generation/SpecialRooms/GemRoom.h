#pragma once
// The last floor's room: its grand gem chest counts as the floor's lever
// when opened.
#include <string>

#include "engine/scene/Object.h"
#include "game/Generation/SpecialRoomPrefab.h"

namespace game {

class AudioEventSO;
class BoolVariable;
class GameEvent;
class TileChest;

class GemRoom : public SpecialRoomPrefab {
public:
    engine::Handle<TileChest> gemChest;
    GameEvent* OnLeverFound = nullptr;
    std::string grandChestOpenAnimation = "GrandChestOpen";
    BoolVariable* hideTargetIndicator = nullptr;
    AudioEventSO* openSound = nullptr;

    void SetupRoom();
    void OpenedChest();
    bool HasOpened() const { return opened; }
    // The chest's opening reaches the room here.
    void Update() override;

private:
    bool opened = false;
};

}  // namespace game
