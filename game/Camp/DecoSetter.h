#pragma once
// A decoration the camp's layout tools can turn to face the fire or switch
// between its model and its sprite.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class MeshRenderer;
class SpriteRenderer;
}  // namespace engine

namespace game {

class DecoSetter : public engine::Behaviour {
public:
    bool controlRotation = false;

    void Toggle();

private:
    bool looked = false;
    engine::Handle<engine::MeshRenderer> meshRenderer;
    engine::Handle<engine::SpriteRenderer> spriteRenderer;
};

}  // namespace game
