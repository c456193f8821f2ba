#pragma once
// The hover outline of an interactive object: its renderers join the
// outline renderer's layer while outlined. The outline colour is shared: the
// last one set colours every outlined object.
#include <cstdint>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class Renderer;
}

namespace game {

class Outlinable : public engine::Behaviour {
public:
    int outlineLayer = 3;  // 1-based rendering layer

    void SetOutline(bool enable, engine::Color outlineColor);
    size_t RendererCount() const { return renderers.size(); }
    // The renderer on this object, else the active ones below it (particles
    // are not outlined). Start runs it; one made mid-game can run it at once.
    void FindRenderers();

    void Start() override { FindRenderers(); }

private:
    struct Entry {
        engine::Handle<engine::Renderer> renderer;
        uint32_t originalLayer = 0;  // its own mask, without the outline bit
    };
    std::vector<Entry> renderers;
    bool started = false;
};

}  // namespace game
