/*
 * Holds a walker's position, its step per move and three chances that are compared with random
 * draws, so a chance of 0 never passes.
 */
#pragma once
// One random walker of the carving.
#include "engine/core/Vector.h"

namespace game {

struct WalkerObject {
    WalkerObject(engine::Vector2 position, engine::Vector2 direction, float redirect, float remove, float create)
        : Position(position), Direction(direction), redirectChance(redirect), removeChance(remove), createChance(create) {}
    engine::Vector2 Position;
    engine::Vector2 Direction;
    float redirectChance;
    float removeChance;
    float createChance;
};

}  // namespace game
