/*
 * Changes a caller's list of walkers in place, one stage per function: thin out, turn, multiply
 * and move. No state is kept here apart from the shared random generator. Each chance test takes
 * its draw before looking at the outcome, so adding, skipping or reordering tests changes
 * everything drawn afterwards.
 */
#include "game/Generation/WalkerManager.h"

#include <algorithm>

#include "engine/core/Random.h"

namespace game {

using engine::Random;
using engine::Vector2;

Vector2 WalkerManager::GetRandomDirection() {
    // 3.99, not 4: a draw of exactly 1 still lands on the last direction.
    int choice = static_cast<int>(Random::value() * 3.99f);
    // A draw of 0.5 gives 1.995, which is cut to 1 and so means {-1, 0}.
    switch (choice) {
        case 0: return {0, -1};
        case 1: return {-1, 0};
        case 2: return {0, 1};
        default: return {1, 0};
    }
}

void WalkerManager::ChanceToRemove(std::vector<WalkerObject>& walkers) {
    const size_t n = walkers.size();
    // At most one walker goes per call, and a lone walker stays. The break is needed because n is
    // the old size, so going on after the erase would read past the end.
    for (size_t i = 0; i < n; ++i) {
        float v = Random::value();
        if (walkers[i].removeChance > v && walkers.size() > 1) {
            walkers.erase(walkers.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
}

void WalkerManager::ChanceToRedirect(std::vector<WalkerObject>& walkers) {
    for (size_t i = 0; i < walkers.size(); ++i) {
        float v = Random::value();
        if (walkers[i].redirectChance > v) walkers[i].Direction = GetRandomDirection();
    }
}

void WalkerManager::ChanceToCreate(std::vector<WalkerObject>& walkers, int maximumWalkers, float redirect, float remove,
                                   float create) {
    // The count is fixed before the loop, so walkers born in this call don't spawn others until
    // the next one.
    const size_t n = walkers.size();
    for (size_t i = 0; i < n; ++i) {
        float v = Random::value();
        if (walkers[i].createChance > v && static_cast<int>(walkers.size()) < maximumWalkers) {
            Vector2 position = walkers[i].Position;
            walkers.emplace_back(position, GetRandomDirection(), redirect, remove, create);
        }
    }
}

void WalkerManager::UpdatePosition(std::vector<WalkerObject>& walkers, int xLength, int yLength) {
    for (auto& w : walkers) {
        w.Position += w.Direction;
        // Keeps a one-cell border: with xLength 50, x stays within 1 to 48. Both lengths must be
        // at least 3, as clamp needs its low bound not to exceed its high one.
        w.Position.x = std::clamp(w.Position.x, 1.0f, static_cast<float>(xLength - 2));
        w.Position.y = std::clamp(w.Position.y, 1.0f, static_cast<float>(yLength - 2));
    }
}

}  // namespace game
