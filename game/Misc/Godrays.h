#pragma once
// Light shafts that fall from the floor's up direction.
#include "engine/scene/Behaviour.h"

namespace game {

class Godrays : public engine::Behaviour {
public:
    // Points the object's forward axis against the floor's up direction.
    void SetDirection();
};

}  // namespace game
