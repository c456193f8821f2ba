#pragma once
// A triggered power rock and where its tile stood.
#include "engine/core/Vector.h"

namespace game {

class PowerRocks;

struct PowerRockData {
    PowerRocks* powerRock = nullptr;
    engine::Vector3 position;
};

}  // namespace game
