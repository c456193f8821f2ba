#pragma once

#include "engine/scene/World.h"

namespace engine {

// Holds back Awake/OnEnable of behaviours created while it lives, so code can
// set their fields first, as a scene builder does. Ends on every way out.
class DeferAwakeScope {
public:
    explicit DeferAwakeScope(World& w = World::Get()) : world(w) { world.BeginDeferAwake(); }
    ~DeferAwakeScope() { world.EndDeferAwake(); }
    DeferAwakeScope(const DeferAwakeScope&) = delete;
    DeferAwakeScope& operator=(const DeferAwakeScope&) = delete;

private:
    World& world;
};

}  // namespace engine
