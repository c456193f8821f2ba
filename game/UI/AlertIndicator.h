#pragma once
// An attention badge: shown while active. It does not animate.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class Image;
}

namespace game {

class AlertIndicator : public engine::Behaviour {
public:
    engine::Handle<engine::Image> image;
    bool activateOnAwake = false;
    bool deactivateOnAwake = false;

    bool IsActive() const { return isActive; }
    void Activate();
    void Deactivate();

    void Awake() override;

private:
    bool isActive = false;
};

}  // namespace game
