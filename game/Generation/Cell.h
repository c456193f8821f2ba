#pragma once
// One cell of the cave grid: what it is (floor, wall, rock), what stands on it,
// and the light that reaches it.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Vector.h"

namespace engine {
struct Template;
}

namespace game {

class CellGrid;

class Cell {
public:
    enum class Types : uint8_t { Floor = 0, Wall = 1, Null = 2 };
    enum class Tiles : uint8_t {
        Empty = 0,
        Exit = 1,
        Entrance = 2,
        Lever = 3,
        Environment = 4,
        Chest = 5,
        Goldenchest = 6,
        Flower = 7,
        Grass = 8,
        Torch = 9,
        Temporary = 10,
    };

    Cell();
    Cell(int x, int y);
    // Takes position, type and tile only: flags, light and caches start fresh.
    Cell(const Cell& copy);
    Cell& operator=(const Cell&) = delete;

    // Laid out small: whole-grid passes walk every cell many times a floor.
    int x = 0;
    int y = 0;
    Types Type = Types::Floor;
    Tiles Tile = Tiles::Empty;
    bool isSpecial = false;
    bool isSecretRoom = false;
    bool isGrass = false;
    bool isLava = false;
    bool destructible = false;
    bool doOverwrite = false;
    int lightLevel = 0;
    engine::Color lightColor{0, 0, 0, 1};
    const engine::Template* overwriteObject = nullptr;

    engine::Vector3 WorldPosition() const;
    engine::Vector2Int AsVector2() const { return {x, y}; }
    bool ShouldSpawnTile() const { return Tile == Tiles::Environment || Tile == Tiles::Flower || Tile == Tiles::Grass; }

    bool IsEmpty(bool includeSpecial) const {
        if (includeSpecial && isSpecial) return false;
        return Type == Types::Floor && Tile == Tiles::Empty;
    }
    bool IsWalkable() const {
        return Type == Types::Floor && Tile != Tiles::Environment && Tile != Tiles::Chest && Tile != Tiles::Goldenchest;
    }
    // One step to `target` without cutting a wall corner.
    bool IsConnectedDiagonal(const Cell& target) const;
    void ClearTile() { Tile = Tiles::Empty; }
    // This cell or one of its eight neighbours carries `tile`. Cells outside
    // `grid` count as solid rock.
    bool IsTouching(Tiles tile, const CellGrid& grid) const;
    // Orthogonal neighbours inside the current level grid, cached.
    const std::vector<Cell*>& GetNeighbours();
    // All eight surrounding cells inside the current level grid, cached.
    const std::vector<Cell*>& GetCardinalNeighbours();

private:
    struct NeighbourCache {
        std::vector<Cell*> neighbours;
        std::vector<Cell*> cardinalNeighbours;
    };
    NeighbourCache& Cache();
    std::unique_ptr<NeighbourCache> cache;
};

}  // namespace game
