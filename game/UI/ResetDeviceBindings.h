#pragma once
// Resets every binding of one control scheme (a binding group).
#include <functional>
#include <string>

#include "engine/scene/Behaviour.h"

namespace engine {
class InputActionAsset;
}

namespace game {

class ResetDeviceBindings : public engine::Behaviour {
public:
    engine::InputActionAsset* inputActions = nullptr;
    std::string targetControlScheme;
    std::function<void()> onResetAll;

    void ResetControlSchemeBindings();
};

}  // namespace game
