/*
 * Answers questions about a cell's surroundings: which cells lie next to it, and which of them can
 * be reached in one step. Steps and neighbour lists read the shared LevelGrid, while IsTouching
 * takes its grid from the caller.
 */
#include "game/Generation/Cell.h"

#include "game/Generation/CellGrid.h"
#include "game/Managers/LevelManager.h"

namespace game {

Cell::Cell() = default;

Cell::Cell(int x_, int y_) : x(x_), y(y_), Type(Types::Null) {}

// Made on demand, so a cell whose neighbours are not asked for carries only a null pointer.
Cell::NeighbourCache& Cell::Cache() {
    if (!cache) cache = std::make_unique<NeighbourCache>();
    return *cache;
}

Cell::Cell(const Cell& copy) : x(copy.x), y(copy.y), Type(copy.Type), Tile(copy.Tile) {}

engine::Vector3 Cell::WorldPosition() const { return LevelManager::GetWorldPosition(x, y); }

bool Cell::IsConnectedDiagonal(const Cell& target) const {
    const CellGrid& grid = LevelManager::LevelGrid;
    static constexpr engine::Vector2Int kSides[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (auto d : kSides)
        if (grid.Get(x + d.x, y + d.y) == &target) return true;
    auto open = [&](int cx, int cy) {
        const Cell* c = grid.Get(cx, cy);
        return c && c->Type == Types::Floor && c->Tile == Tiles::Empty;
    };
    static constexpr engine::Vector2Int kDiagonals[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // A diagonal step needs one of the two cells beside it to be empty floor. From (2, 2) to (3,
    // 3) that is (3, 2) or (2, 3); cells off the grid count as closed.
    for (auto d : kDiagonals) {
        if (grid.Get(x + d.x, y + d.y) != &target) continue;
        if (open(x + d.x, y) || open(x, y + d.y)) return true;
    }
    return false;
}

bool Cell::IsTouching(Tiles tile, const CellGrid& grid) const {
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j) {
            // The centre is this cell itself, not a grid lookup, so a copy held outside `grid`
            // still counts its own tile.
            const Cell* c = (i == 0 && j == 0) ? this : grid.Get(x + i, y + j);
            if (c && c->Tile == tile) return true;
        }
    return false;
}

const std::vector<Cell*>& Cell::GetNeighbours() {
    auto& neighbours = Cache().neighbours;
    // The list holds raw pointers into LevelGrid, so it is good only until that grid is filled
    // again.
    if (!neighbours.empty()) return neighbours;
    CellGrid& grid = LevelManager::LevelGrid;
    static constexpr engine::Vector2Int kOrder[4] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
    for (auto d : kOrder)
        if (Cell* c = grid.Get(x + d.x, y + d.y)) neighbours.push_back(c);
    return neighbours;
}

const std::vector<Cell*>& Cell::GetCardinalNeighbours() {
    auto& cardinalNeighbours = Cache().cardinalNeighbours;
    if (!cardinalNeighbours.empty()) return cardinalNeighbours;
    CellGrid& grid = LevelManager::LevelGrid;
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j) {
            if (i == 0 && j == 0) continue;
            if (Cell* c = grid.Get(x + i, y + j)) cardinalNeighbours.push_back(c);
        }
    return cardinalNeighbours;
}

}  // namespace game
