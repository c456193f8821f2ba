#pragma once
// The record of a wall's renderers; a special wall piece hands its own list
// to the wall it stands in for.
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace game {

struct WallRendererData {
    std::vector<engine::Handle<engine::Renderer>> renderers;
};

class WallRenderers : public engine::Behaviour {
public:
    WallRendererData data;
};

}  // namespace game
