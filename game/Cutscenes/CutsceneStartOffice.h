#pragma once
// The intro's second scene. Until its cutscene is built it holds for
// `duration` seconds; its end or a skip finishes the intro.
#include "engine/scene/Behaviour.h"

namespace game {

class CutsceneStartOffice : public engine::Behaviour {
public:
    float duration = 3;

    void Finish();
    void Skip() { Finish(); }

    void Start() override;

private:
    bool finished = false;
};

}  // namespace game
