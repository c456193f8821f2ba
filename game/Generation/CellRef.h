#pragma once
// A cell kept across frames: its position and the floor it was taken on.
// Cell pointers are good for one floor only; a CellRef reads as none once the
// grid has been filled again.
#include <cstdint>

#include "game/Generation/CellGrid.h"

namespace game {

class CellRef {
public:
    CellRef() = default;
    CellRef(const Cell* cell, const CellGrid& grid)
        : x(cell ? cell->x : 0), y(cell ? cell->y : 0),
          generation(cell && grid.Get(cell->x, cell->y) == cell ? grid.Generation() : 0) {}

    // The cell on `grid`, or none when the ref is empty or from another floor.
    Cell* Get(CellGrid& grid) const { return Matches(grid) ? grid.Get(x, y) : nullptr; }
    const Cell* Get(const CellGrid& grid) const { return Matches(grid) ? grid.Get(x, y) : nullptr; }
    bool IsSet() const { return generation != 0; }

    int x = 0;
    int y = 0;
    uint64_t generation = 0;

private:
    bool Matches(const CellGrid& grid) const { return generation != 0 && generation == grid.Generation(); }
};

}  // namespace game
