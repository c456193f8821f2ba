#pragma once
// Hides its object's decorative renderer in performance mode, at the next
// application of the settings.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class Renderer;
}

namespace game {

class PerformanceModeToggler : public engine::Behaviour {
public:
    void Awake() override;
    void OnEnable() override;
    void Toggle();

private:
    engine::Handle<engine::Renderer> target;
};

}  // namespace game
