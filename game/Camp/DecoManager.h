#pragma once
// A layout tool over the camp's decorations: turns them to face the centre,
// or back to no rotation.
#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"

namespace game {

class DecoManager : public engine::Behaviour {
public:
    engine::Vector3 center{};

    void FaceCenter();
    void FaceReset();
};

}  // namespace game
