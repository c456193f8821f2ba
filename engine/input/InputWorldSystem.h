#pragma once
// Runs the input update first in every frame, before any behaviour: device
// notifications, control-scheme switching and interactive rebinding.
#include "engine/scene/World.h"

namespace engine {

class InputWorldSystem : public WorldSystem {
public:
    int Priority() const override { return -1000; }
    void PreUpdate() override;
    // Makes sure the world runs the input update (idempotent).
    static void Ensure();
};

}  // namespace engine
