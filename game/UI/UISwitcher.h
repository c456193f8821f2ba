#pragma once
// Shows one of three interface roots: the touch one while the scheme is
// "Touchscreen" (the mouse counts as touch), the pad one for "Gamepad",
// else the desktop one.
#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class RectTransform;
}

namespace game {

class UISwitcher : public engine::Behaviour {
public:
    engine::RectTransform* mobileRoot = nullptr;
    engine::RectTransform* desktopRoot = nullptr;
    engine::RectTransform* controllerRoot = nullptr;

    void SetInput();
    void EnableUI(engine::RectTransform* chosen);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override { SetInput(); }

private:
    engine::Subscription deviceSub;
};

}  // namespace game
