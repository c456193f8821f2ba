#pragma once
// The quit button: fade to black, then save and quit.
#include "engine/scene/Behaviour.h"

namespace game {

class QuitGameCaller : public engine::Behaviour {
public:
    void Trigger();
};

}  // namespace game
