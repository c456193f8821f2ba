#pragma once
// Shared fixture of the generation tests: a standalone generator with its own
// settings, grids drawn from ASCII rows and a readable picture of the floor.
#include <memory>
#include <string>
#include <vector>

#include "game/Generation/GenerationSettingsScriptableObject.h"
#include "game/Generation/RoomGenerator.h"
#include "game/Managers/LevelManager.h"
#include "support/TestWorld.h"

namespace generation_test {

using game::Cell;
using game::LevelManager;

// One character per cell: what stands on it first, else its type.
inline char CellChar(const Cell& c) {
    if (&c == LevelManager::entrance) return 'E';
    if (&c == LevelManager::exit) return 'X';
    if (&c == LevelManager::lever) return 'L';
    switch (c.Tile) {
        case Cell::Tiles::Chest: return 'C';
        case Cell::Tiles::Goldenchest: return 'G';
        case Cell::Tiles::Torch: return 'T';
        case Cell::Tiles::Environment: return 'R';
        case Cell::Tiles::Flower: return 'F';
        case Cell::Tiles::Grass: return 'g';
        case Cell::Tiles::Temporary: return 't';
        default: break;
    }
    if (c.destructible) return 'D';
    if (c.Type == Cell::Types::Floor) return c.isSecretRoom ? 's' : (c.isSpecial ? '+' : '.');
    if (c.Type == Cell::Types::Wall) return c.isSecretRoom ? '%' : '#';
    return ' ';
}

// Rows from y = 0 down; x runs along each row.
inline std::string Picture() {
    std::string out = "\n";
    for (int y = 0; y < LevelManager::yLength; ++y) {
        out += "|";
        for (int x = 0; x < LevelManager::xLength; ++x) out += CellChar(LevelManager::LevelGrid.At(x, y));
        out += "|\n";
    }
    return out;
}

// Everything generation decides about a cell, for cell-for-cell comparison.
inline std::string Snapshot() {
    std::string out;
    for (int x = 0; x < LevelManager::xLength; ++x)
        for (int y = 0; y < LevelManager::yLength; ++y) {
            const Cell& c = LevelManager::LevelGrid.At(x, y);
            out += std::to_string(static_cast<int>(c.Type)) + std::to_string(static_cast<int>(c.Tile)) +
                   (c.isSpecial ? "s" : "") + (c.isSecretRoom ? "r" : "") + (c.isGrass ? "g" : "") +
                   (c.destructible ? "d" : "") + (c.doOverwrite ? "o" : "") + std::to_string(c.lightLevel) + ",";
        }
    return out;
}

class GenerationTest : public testing_support::TestWorld {
public:
    GenerationTest() { generator->settings = &settings; }

    // Builds LevelManager's grid from rows: '#' wall, '.' floor, ' ' solid
    // rock, '+' special floor. rows[y][x].
    void MakeGrid(const std::vector<std::string>& rows) {
        const int h = static_cast<int>(rows.size());
        const int w = h ? static_cast<int>(rows[0].size()) : 0;
        LevelManager::NewGrid(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Cell& c = LevelManager::LevelGrid.At(x, y);
                switch (rows[static_cast<size_t>(y)][static_cast<size_t>(x)]) {
                    case '#': c.Type = Cell::Types::Wall; break;
                    case '.': c.Type = Cell::Types::Floor; break;
                    case '+': c.Type = Cell::Types::Floor; c.isSpecial = true; break;
                    default: c.Type = Cell::Types::Null; break;
                }
            }
    }

    Cell& At(int x, int y) { return LevelManager::LevelGrid.At(x, y); }

    game::GenerationSettingsScriptableObject settings;
    std::unique_ptr<game::RoomGenerator> generator = std::make_unique<game::RoomGenerator>();
};

}  // namespace generation_test
