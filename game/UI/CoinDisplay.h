#pragma once
// The HUD coin counter's published icon position (interface screen space),
// written by the counter every frame; zero before its first frame.
#include "engine/core/Vector.h"

namespace game {

class CoinDisplay {
public:
    static inline engine::Vector3 StaticIconPosition{0, 0, 0};
};

}  // namespace game
