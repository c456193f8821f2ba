#pragma once
// One step of the walker population. Every draw comes from the global
// generator in the order below.
#include <vector>

#include "game/Generation/WalkerObject.h"

namespace game {

class WalkerManager {
public:
    static engine::Vector2 GetRandomDirection();
    static void ChanceToRemove(std::vector<WalkerObject>& walkers);
    static void ChanceToRedirect(std::vector<WalkerObject>& walkers);
    static void ChanceToCreate(std::vector<WalkerObject>& walkers, int maximumWalkers, float redirect, float remove,
                               float create);
    static void UpdatePosition(std::vector<WalkerObject>& walkers, int xLength, int yLength);
};

}  // namespace game
