#pragma once
// The entrance the player arrives at; building turns it to face its wall.
#include "game/Tiles/TileGeneric.h"

namespace game {

class TileEntrance : public engine::Behaviour, public ITile {
public:
    engine::GameObject* GetGameObject() override { return gameObject(); }
};

}  // namespace game
