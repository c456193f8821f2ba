#pragma once
// The first intro scene (the void). Until the intro's own cutscene is built it
// holds for `duration` seconds and then goes on to "IntroOffice"; a skip
// finishes the intro at once.
#include "engine/scene/Behaviour.h"

namespace game {

class CutsceneStartVoid : public engine::Behaviour {
public:
    float duration = 3;

    void NextScene();
    void Skip();

    void Start() override;

private:
    bool leaving = false;
};

}  // namespace game
