#pragma once
// Keeps physics and navigation in step with the cave grid: the physics grid
// (wall and void cells solid) and the navigation sources (floor flies,
// walkable cells walk) over exactly the current grid, and single cells as
// tiles break and cracked walls fall.
#include <cstdint>
#include <vector>

namespace game {

class Cell;

class CellSync {
public:
    static uint8_t NavFlags(const Cell& cell);
    static bool Solid(const Cell& cell);
    // Installs the physics grid over the whole current grid.
    static void InstallPhysics();
    // Installs the navigation sources over the whole current grid.
    static void InstallNavSources();
    // One changed cell: its solidity, layer and navigation source at once. A
    // cell that a standing tile is bound to stays solid.
    static void RefreshCell(int x, int y);
    // The physics half of RefreshCell alone.
    static void RefreshPhysicsCell(int x, int y);

private:
    static std::vector<uint8_t>& Scratch();
};

}  // namespace game
