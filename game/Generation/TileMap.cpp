#include "game/Generation/TileMap.h"

#include <algorithm>
#include <utility>

#include "game/Generation/ITile.h"

namespace game {

namespace {
// Past this many cells a far-off cell goes by hash rather than growing the grid.
constexpr size_t kMaxGridCells = size_t{1} << 20;
// The grid grows in steps, so a floor placed row by row copies it seldom.
constexpr int kGrowStep = 16;
int RoundUp(int v) { return (v + kGrowStep - 1) / kGrowStep * kGrowStep; }
}  // namespace

TileMap::TileMap(TileMap&& other) noexcept { Adopt(std::move(other)); }

TileMap& TileMap::operator=(TileMap&& other) noexcept {
    if (this != &other) {
        Clear();
        Adopt(std::move(other));
    }
    return *this;
}

TileMap::~TileMap() { Clear(); }

void TileMap::Adopt(TileMap&& from) {
    entries = std::move(from.entries);
    slots = std::move(from.slots);
    farSlots = std::move(from.farSlots);
    width = std::exchange(from.width, 0);
    height = std::exchange(from.height, 0);
    from.entries.clear();
    from.slots.clear();
    from.farSlots.clear();
    for (auto& [cell, handle] : entries)
        if (ITile* t = handle.Get()) t->placedIn = this;
}

uint32_t& TileMap::SlotFor(engine::Vector2Int cell) {
    if (cell.x >= 0 && cell.y >= 0 && (cell.x >= width || cell.y >= height)) {
        const int w = std::max(width, RoundUp(cell.x + 1)), h = std::max(height, RoundUp(cell.y + 1));
        if (w > 0 && h > 0 && static_cast<size_t>(w) * static_cast<size_t>(h) <= kMaxGridCells) {
            std::vector<uint32_t> grown(static_cast<size_t>(w) * static_cast<size_t>(h), 0u);
            for (int y = 0; y < height; ++y)
                std::copy_n(slots.begin() + static_cast<std::ptrdiff_t>(y) * width, width,
                            grown.begin() + static_cast<std::ptrdiff_t>(y) * w);
            slots = std::move(grown);
            width = w;
            height = h;
            // Far cells the grid now covers move into it.
            for (auto it = farSlots.begin(); it != farSlots.end();) {
                const engine::Vector2Int c = it->first;
                if (OnGrid(c)) {
                    slots[GridIndex(c)] = it->second;
                    it = farSlots.erase(it);
                } else {
                    ++it;
                }
            }
        }
    }
    if (OnGrid(cell)) return slots[GridIndex(cell)];
    return farSlots[cell];
}

uint32_t* TileMap::SlotAt(engine::Vector2Int cell) {
    if (OnGrid(cell)) return &slots[GridIndex(cell)];
    auto it = farSlots.find(cell);
    return it == farSlots.end() ? nullptr : &it->second;
}

void TileMap::RemoveEntry(engine::Vector2Int cell) {
    uint32_t* slot = SlotAt(cell);
    if (!slot || !*slot) return;
    const size_t i = *slot - 1;
    if (OnGrid(cell)) *slot = 0;
    else farSlots.erase(cell);
    // The last entry fills the gap, so the list stays dense.
    if (i + 1 != entries.size()) {
        entries[i] = std::move(entries.back());
        *SlotAt(entries[i].first) = static_cast<uint32_t>(i + 1);
    }
    entries.pop_back();
}

void TileMap::Set(engine::Vector2Int cell, ITile* tile) {
    Erase(cell);
    engine::Handle<ITile> handle(tile);
    if (!handle) return;
    if (tile->placedIn) tile->placedIn->Forget(tile);
    tile->placedIn = this;
    tile->placedAt = cell;
    entries.emplace_back(cell, std::move(handle));
    SlotFor(cell) = static_cast<uint32_t>(entries.size());
}

bool TileMap::Erase(engine::Vector2Int cell) {
    const uint32_t slot = SlotOf(cell);
    if (!slot) return false;
    if (ITile* t = entries[slot - 1].second.Get()) t->placedIn = nullptr;
    RemoveEntry(cell);
    return true;
}

void TileMap::Clear() {
    for (auto& [cell, handle] : entries)
        if (ITile* t = handle.Get()) t->placedIn = nullptr;
    entries.clear();
    // The grid is kept for the next floor's cells.
    std::fill(slots.begin(), slots.end(), 0u);
    farSlots.clear();
}

// A tile that names this map as its place owns the entry at placedAt (Set and
// Erase keep that true), so it goes even when the tile's object is already
// half torn down and its handle reads none.
void TileMap::Forget(ITile* tile) {
    RemoveEntry(tile->placedAt);
    tile->placedIn = nullptr;
}

}  // namespace game
