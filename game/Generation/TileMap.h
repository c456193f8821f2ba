#pragma once
// What stands on each cell: at most one tile per cell, held weakly. A tile
// that is destroyed reads as none, and its entry leaves the map as it goes.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/scene/Object.h"

namespace game {

class ITile;

struct Vector2IntHash {
    size_t operator()(const engine::Vector2Int& p) const noexcept {
        return (static_cast<size_t>(static_cast<uint32_t>(p.x)) << 32) ^ static_cast<uint32_t>(p.y);
    }
};

class TileMap {
public:
    using Entry = std::pair<engine::Vector2Int, engine::Handle<ITile>>;
    using Entries = std::vector<Entry>;

    TileMap() = default;
    TileMap(const TileMap&) = delete;
    TileMap& operator=(const TileMap&) = delete;
    TileMap(TileMap&& other) noexcept;
    TileMap& operator=(TileMap&& other) noexcept;
    ~TileMap();

    // Places `tile` on `cell`, replacing what stood there; a tile moves if it
    // was already placed elsewhere. Null (or a tile that is no scene object)
    // clears the cell.
    void Set(engine::Vector2Int cell, ITile* tile);
    // The live tile on `cell`, or none.
    ITile* Get(engine::Vector2Int cell) const {
        const uint32_t slot = SlotOf(cell);
        return slot ? entries[slot - 1].second.Get() : nullptr;
    }
    bool Contains(engine::Vector2Int cell) const { return Get(cell) != nullptr; }
    // True when an entry was removed.
    bool Erase(engine::Vector2Int cell);
    void Clear();
    size_t Count() const { return entries.size(); }
    bool Empty() const { return entries.empty(); }

    // Every entry, each once, in no promised order.
    Entries::const_iterator begin() const { return entries.begin(); }
    Entries::const_iterator end() const { return entries.end(); }

private:
    friend class ITile;
    void Forget(ITile* tile);
    void Adopt(TileMap&& from);
    // Where a cell's entry is: a lookup blasts and mining make by the hundred,
    // so the floor's cells index a grid; any other cell goes by hash.
    bool OnGrid(engine::Vector2Int cell) const {
        return static_cast<uint32_t>(cell.x) < static_cast<uint32_t>(width) &&
               static_cast<uint32_t>(cell.y) < static_cast<uint32_t>(height);
    }
    size_t GridIndex(engine::Vector2Int cell) const {
        return static_cast<size_t>(cell.x) + static_cast<size_t>(cell.y) * static_cast<size_t>(width);
    }
    uint32_t SlotOf(engine::Vector2Int cell) const {
        if (OnGrid(cell)) return slots[GridIndex(cell)];
        if (farSlots.empty()) return 0;
        auto it = farSlots.find(cell);
        return it == farSlots.end() ? 0 : it->second;
    }
    // The slot to write for `cell`, the grid grown to take it where it may.
    uint32_t& SlotFor(engine::Vector2Int cell);
    uint32_t* SlotAt(engine::Vector2Int cell);
    void RemoveEntry(engine::Vector2Int cell);

    Entries entries;
    // Entry index + 1 of each cell, 0 for none, by row over width x height.
    std::vector<uint32_t> slots;
    int width = 0, height = 0;
    std::unordered_map<engine::Vector2Int, uint32_t, Vector2IntHash> farSlots;
};

}  // namespace game
