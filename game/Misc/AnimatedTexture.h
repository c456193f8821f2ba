#pragma once
// Steps a texture's rows over one cycle: the vertical offset jumps row by
// row from the top as the cycle runs.
#include "engine/scene/Behaviour.h"

namespace engine {
class Renderer;
}

namespace game {

class AnimatedTexture : public engine::Behaviour {
public:
    static constexpr const char* OffsetProperty = "_MainTex_ST";
    engine::Renderer* mesh = nullptr;
    float length = 1;
    float stages = 4;

    // The vertical offset at cycle progress p (0..1).
    float OffsetAt(float p) const;
    void Update() override;

private:
    float time = 0;
};

}  // namespace game
