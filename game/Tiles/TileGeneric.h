#pragma once
// A plain object on a cell.
#include "engine/scene/Behaviour.h"
#include "game/Generation/ITile.h"

namespace game {

class TileGeneric : public engine::Behaviour, public ITile {
public:
    engine::GameObject* GetGameObject() override { return gameObject(); }
};

}  // namespace game
