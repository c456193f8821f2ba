#pragma once
// A two-dimensional grid of cells indexed [x, y]. Every read is bounds-safe:
// Get() outside the grid (or before the cells exist) is null, and TypeAt()
// answers solid rock there.
#include <cstdint>
#include <memory>

#include "game/Generation/Cell.h"

namespace game {

class CellGrid {
public:
    CellGrid() = default;
    // Empty slots: no cell exists until Fill().
    CellGrid(int width, int height) : w(width < 0 ? 0 : width), h(height < 0 ? 0 : height) {}
    CellGrid(CellGrid&&) noexcept = default;
    CellGrid& operator=(CellGrid&&) noexcept = default;

    int Width() const { return w; }
    int Height() const { return h; }
    int Count() const { return w * h; }
    bool HasCells() const { return cells != nullptr; }
    bool InBounds(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    // Which floor the cells belong to: every Fill() takes a new number, unique
    // across all grids of the process, so a kept CellRef can tell a later floor.
    // 0 before the first Fill().
    uint64_t Generation() const { return generation; }

    // Gives every slot a fresh Cell(x, y).
    void Fill() {
        cells = std::make_unique<Cell[]>(static_cast<size_t>(Count()));
        generation = ++lastGeneration;
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) {
                Cell& c = cells[Index(x, y)];
                c.x = x;
                c.y = y;
                c.Type = Cell::Types::Null;
            }
    }

    Cell* Get(int x, int y) { return cells && InBounds(x, y) ? &cells[Index(x, y)] : nullptr; }
    const Cell* Get(int x, int y) const { return cells && InBounds(x, y) ? &cells[Index(x, y)] : nullptr; }
    // Unchecked; only for loops that stay inside the grid.
    Cell& At(int x, int y) { return cells[Index(x, y)]; }
    const Cell& At(int x, int y) const { return cells[Index(x, y)]; }
    Cell::Types TypeAt(int x, int y) const {
        const Cell* c = Get(x, y);
        return c ? c->Type : Cell::Types::Null;
    }

private:
    size_t Index(int x, int y) const { return static_cast<size_t>(x) * static_cast<size_t>(h) + static_cast<size_t>(y); }
    static inline uint64_t lastGeneration = 0;
    int w = 0, h = 0;
    uint64_t generation = 0;
    std::unique_ptr<Cell[]> cells;
};

}  // namespace game
