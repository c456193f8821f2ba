#pragma once
// A reveal to play, copied for each listener.
#include "game/Events/UpgradeAnimationData.h"
#include "game/Events/TypedGameEvent.h"

namespace game {

class UpgradeAnimationGameEvent : public TypedGameEvent<UpgradeAnimationData> {
    QUELMIRE_ASSET(UpgradeAnimationGameEvent)
};

}  // namespace game
