#pragma once
// The revive text and particles: the text types in, holds, then erases.
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"

namespace engine {
class ParticleSystem;
class Typewriter;
}  // namespace engine

namespace game {

class ReviveAnimation : public engine::Behaviour {
public:
    std::string reviveString = "revive-text";  // key of the locale tables
    engine::Typewriter* textTypewriter = nullptr;
    float textDuration = 1.5f;
    engine::ParticleSystem* particles = nullptr;

    void Trigger();
    void Start() override;

private:
    engine::Tween hideDelay;
};

}  // namespace game
