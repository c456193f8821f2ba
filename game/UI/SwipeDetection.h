#pragma once
// Reports a touch press that moved far enough as a swipe of -1, 0 or +1 on
// each axis when it ends. One per scene, reached through Instance.
#include "engine/core/Event.h"
#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class InputAction;
}

namespace game {

class SwipeDetection : public engine::Behaviour {
public:
    using Swipe = engine::Event<engine::Vector2>;
    static SwipeDetection* Instance() { return instance.Get(); }
    Swipe SwipePerformed;

    engine::InputAction* position = nullptr;  // pointer position in pixels
    engine::InputAction* press = nullptr;     // the touch press
    float swipeResistance = 100;

    // The swipe a press from `from` to `to` makes; zero: none.
    engine::Vector2 Direction(engine::Vector2 from, engine::Vector2 to) const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline engine::Handle<SwipeDetection> instance;
    engine::Vector2 initialPos;
};

}  // namespace game
