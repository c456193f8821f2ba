/*
 * Shakes the fire's scale in one-second rounds, started over for ever.
 */
#include "game/Camp/ShakeLoop.h"

#include <cmath>

#include "engine/scene/Transform.h"

namespace game {

void ShakeLoop::Start() {
    if (!fire) return;
    // Rounded and kept at 1 or more: 10 stays 10, while 0.3 rounds to 0 and becomes 1.
    int vibrato = std::max(1, static_cast<int>(std::lround(frequency)));
    loop = engine::Tweens::ShakeScale(fire.Get(), 1, strength, vibrato).SetLoops(-1, engine::LoopType::Restart).SetLink(this);
}

}  // namespace game
