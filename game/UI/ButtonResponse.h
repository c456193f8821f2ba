#pragma once
// A button's configured response: the scene builder sets it, the button's
// click (pointer, submit or press) calls it while this behaviour is enabled.
#include <functional>

#include "engine/scene/Behaviour.h"

namespace engine {
class Button;
}

namespace game {

class ButtonResponse : public engine::Behaviour {
public:
    std::function<void()> response;

    // Adds a response to `button` (on the button's own object).
    static ButtonResponse* On(engine::Button* button, std::function<void()> response);

    void OnEnable() override;
};

}  // namespace game
