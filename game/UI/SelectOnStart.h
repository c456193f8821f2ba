#pragma once
// Selects its target once the scene has started, so keys and gamepads work
// the first control at once (the event system may be the persistent one).
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class GameObject;
}

namespace game {

class SelectOnStart : public engine::Behaviour {
public:
    engine::Handle<engine::GameObject> target;
    void Start() override;
};

}  // namespace game
