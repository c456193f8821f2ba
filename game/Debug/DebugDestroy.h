#pragma once
// Holds a tile and the inputs a developer once used to break it by hand; it
// does nothing and is placed in no scene.
#include "engine/scene/Behaviour.h"

namespace game {

class TileDestroyable;
class InputPressed;
class PlayerInteract;

class DebugDestroy : public engine::Behaviour {
public:
    TileDestroyable* tile = nullptr;
    InputPressed* input = nullptr;
    PlayerInteract* interact = nullptr;
};

}  // namespace game
