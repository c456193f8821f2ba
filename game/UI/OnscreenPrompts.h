#pragma once
// Shows or hides every on-screen prompt by the on-screen-prompts setting.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "game/Settings/GameSettings.h"
#include "game/UI/OnscreenPrompt.h"

namespace game {

class OnscreenPrompts : public engine::Behaviour {
public:
    GameSettings* settings = nullptr;  // configured: the player's settings
    std::vector<engine::Handle<OnscreenPrompt>> prompts;

    void OnEnable() override;
    void Apply();
};

}  // namespace game
