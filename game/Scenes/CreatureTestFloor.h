#pragma once
// A floor to try creatures on alone: a small grid in LevelManager, the
// physics grid and a baked navigation mesh (walls on "Walls", tiles on
// "Environment"), and a stand-in target on "Player".
#include <vector>

#include "engine/core/Vector.h"

namespace game {

class StandInTarget;
class EnemySpawner;
class Bugs;

class CreatureTestFloor {
public:
    static constexpr const char* SceneName = "CreatureTestFloor";

    // A width x height grid: a wall border, `walls` inside it, open ground
    // elsewhere; the entrance cell is `entrance`.
    static void InstallGrid(int width, int height, const std::vector<engine::Vector2Int>& walls,
                            engine::Vector2Int entrance);
    // The stand-in target on "Player" at a world position.
    static StandInTarget* CreateTarget(engine::Vector3 at);
    struct Floor {
        StandInTarget* target = nullptr;
        EnemySpawner* spawner = nullptr;
        Bugs* bug = nullptr;
    };
    // The scene: the grid, a camera, the stand-in target on a loop, the
    // spawner with one of each Default creature, and a bug on a wall.
    static Floor Build();
};

}  // namespace game
