#pragma once
// Marks a creature's animator child; it does nothing by itself.
#include "engine/scene/Behaviour.h"

namespace game {

class EnemyAnimator : public engine::Behaviour {};

}  // namespace game
