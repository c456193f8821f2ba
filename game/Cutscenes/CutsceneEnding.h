#pragma once
// The ending scene's cutscene. Until it is built it shows the cursor, holds
// for `duration` seconds and finishes the ending.
#include "engine/scene/Behaviour.h"

namespace game {

class IAchievementTrigger;

class CutsceneEnding : public engine::Behaviour {
public:
    float duration = 4;
    // Optional: the achievement of the watched ending.
    IAchievementTrigger* finalAchievementTrigger = nullptr;

    void Finish();

    void Start() override;

private:
    bool finished = false;
};

}  // namespace game
