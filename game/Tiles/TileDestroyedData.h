#pragma once
// The payload of the tile-destroyed channel: the broken tile and the cell it
// stood on (may be none). Each listener gets its own copy.
namespace game {

class Cell;
class TileDestroyable;

struct TileDestroyedData {
    TileDestroyable* tile = nullptr;
    Cell* cell = nullptr;

    TileDestroyedData() = default;
    TileDestroyedData(TileDestroyable* t, Cell* c) : tile(t), cell(c) {}
};

}  // namespace game
