#pragma once
// A weighted selection of tile-map tiles (the cave's ground).
#include "engine/render/Tilemap.h"
#include "game/Generation/WeightedObj.h"

namespace game {

class TileSelection : public WeightedSelectionScriptableObject<engine::Tile*> {
    QUELMIRE_ASSET(TileSelection)
};

}  // namespace game
