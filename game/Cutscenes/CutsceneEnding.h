#pragma once
// The ending scene's cutscene. Until it is built it shows the cursor, holds
// for `duration` seconds and finishes the ending.
#include "engine/scene/Behaviour.h"

namespace game {

class CutsceneEnding : public engine::Behaviour {
public:
    float duration = 4;

    void Finish();

    void Start() override;

private:
    bool finished = false;
};

}  // namespace game
