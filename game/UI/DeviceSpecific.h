#pragma once
// Shows each interface root only for the control schemes it is meant for.
// The touch roots also show while the "touch-controls" preference is on, so
// a desktop player can keep them.
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class RectTransform;
}

namespace game {

class DeviceSpecific : public engine::Behaviour {
public:
    static constexpr const char* TouchControlsPreference = "touch-controls";
    struct UIRoot {
        engine::RectTransform* root = nullptr;
        bool showOnDesktop = false;
        bool showOnMobile = false;
        bool showOnController = false;
    };
    std::vector<UIRoot> roots;

    // The scheme the roots follow: the input manager's current one.
    static std::string CurrentScheme();
    void SetInput();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override { SetInput(); }

private:
    engine::Subscription deviceSub;
};

}  // namespace game
