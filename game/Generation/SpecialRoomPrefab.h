#pragma once
// The behaviour at the root of every special-room template: its lights and
// its two hooks. Init runs during generation, before the cells are built;
// Setup when the floor has been built.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "game/Generation/LightSource.h"

namespace game {

class SpecialRoomPrefab : public engine::Behaviour {
public:
    std::vector<engine::Handle<LightSource>> lightSources;

    virtual void Init() {}
    // Turns the room's forward axis along the floor's up direction.
    virtual void Setup();
};

}  // namespace game
