#pragma once
// The persistent managers every entry scene places (boot, camp and cave), so
// each of them starts alone; in a later scene the copy removes itself and the
// first one lives on.
#include "engine/scene/World.h"

namespace game {

class PersistentManagersTemplate {
public:
    static const engine::Template& Get();
    // Builds the managers and the transition overlay under `root`.
    static void Build(engine::GameObject& root);
};

}  // namespace game
