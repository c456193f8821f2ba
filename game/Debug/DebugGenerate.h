#pragma once
// Holds the room generator and a list of tile-map tiles for hand-made test
// floors; it does nothing and is placed in no scene.
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"

namespace game {

class RoomGenerator;

class DebugGenerate : public engine::Behaviour {
public:
    RoomGenerator* roomGenerator = nullptr;
    std::vector<std::string> debugTiles;
};

}  // namespace game
