#pragma once
// The title's new-game button (after its confirmation): a fresh save record,
// then the camp (the intro first).
#include "engine/scene/Behaviour.h"

namespace game {

class GameData;

class NewGameStarter : public engine::Behaviour {
public:
    GameData* gameData = nullptr;
    void Trigger();
};

}  // namespace game
