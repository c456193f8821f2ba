#pragma once
// One tutorial step's input check: its action is off from the tutorial
// room's start until the step begins, then on with its prompt shown.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class InputAction;
}

namespace game {

class TutorialInputText;

class TutorialInputChecker : public engine::Behaviour {
public:
    engine::InputAction* action = nullptr;
    std::string actionName;  // locale keys
    TutorialInputText* tutorialInputText = nullptr;
    std::string desc;
    std::string mobileIcon;
    engine::Vector3 mobileIconScale{1, 1, 1};

    void Init();
    void StartChecking();

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription initSub;
};

}  // namespace game
