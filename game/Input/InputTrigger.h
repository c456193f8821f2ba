#pragma once
// Invokes its response every frame (or late in every frame) while its flag
// is set.
#include <functional>

#include "engine/scene/Behaviour.h"
#include "game/Variables/BoolVariable.h"

namespace game {

class InputTrigger : public engine::Behaviour {
public:
    BoolVariable* inputActive = nullptr;
    std::function<void()> onActive;
    bool useLateTick = false;

    void Update() override {
        if (!useLateTick) Tick();
    }
    void LateUpdate() override {
        if (useLateTick) Tick();
    }

private:
    void Tick() {
        if (inputActive && inputActive->value && onActive) onActive();
    }
};

}  // namespace game
