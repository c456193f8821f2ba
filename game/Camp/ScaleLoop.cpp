#include "game/Camp/ScaleLoop.h"

#include <cmath>

#include "engine/scene/Transform.h"

namespace game {

void ScaleLoop::Start() {
    if (!model) return;
    // One punch a second, `frequency` swings within it, started over for ever.
    int vibrato = std::max(1, static_cast<int>(std::lround(frequency)));
    loop = engine::Tweens::PunchScale(model.Get(), scale, 1, vibrato, 1).SetLoops(-1, engine::LoopType::Restart).SetLink(this);
}

}  // namespace game
