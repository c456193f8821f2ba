#pragma once
// A small hand-made floor to try the player on: a grid in the level manager
// and physics, walls on "Walls", minable rocks and a sword target on
// "Environment". It starts the floor for the player before the first frame.
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"

namespace game {

class Player;
class TileDestroyable;
class TileScriptableObject;

class PlayerTestFloor : public engine::Behaviour {
public:
    // rows[y][x]: '#' wall, '.' floor, 'S' the entrance, 'R' a rock, 'T' a
    // sword target, 'H' a spike that hits the player standing on it. Row 0
    // is the floor's bottom (world -z).
    static const std::vector<std::string>& DefaultRows();
    // Installs the grid in the level manager and physics and places the
    // walls' looks and the tiles. Returns the placed tiles.
    // Without `wallLooks` the walls exist for physics only.
    static std::vector<TileDestroyable*> BuildFloor(const std::vector<std::string>& rows, TileScriptableObject* rock,
                                                    TileScriptableObject* target, bool wallLooks = true);

    static TileDestroyable* PlaceTile(int x, int y, TileScriptableObject* kind);

    Player* player = nullptr;
    std::vector<engine::Vector3> spikes;
    float spikeReach = 0.45f;

    void Start() override;
    void Update() override;
};

}  // namespace game
