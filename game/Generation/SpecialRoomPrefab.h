#pragma once
// The behaviour at the root of every special-room template: its lights and
// its set-up. The special rooms extend it.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "game/Generation/LightSource.h"

namespace game {

class SpecialRoomPrefab : public engine::Behaviour {
public:
    std::vector<engine::Handle<LightSource>> lightSources;

    // Building placed the room on the floor.
    virtual void Init() {}
    // The floor is about to start.
    virtual void Setup() {}
};

}  // namespace game
