#pragma once
// What stands on each cell: at most one tile per cell, held weakly. A tile
// that is destroyed reads as none, and its entry leaves the map as it goes.
#include <cstddef>
#include <cstdint>
#include <unordered_map>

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
    using Entries = std::unordered_map<engine::Vector2Int, engine::Handle<ITile>, Vector2IntHash>;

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
    ITile* Get(engine::Vector2Int cell) const;
    bool Contains(engine::Vector2Int cell) const { return Get(cell) != nullptr; }
    // True when an entry was removed.
    bool Erase(engine::Vector2Int cell);
    void Clear();
    size_t Count() const { return entries.size(); }
    bool Empty() const { return entries.empty(); }

    Entries::const_iterator begin() const { return entries.begin(); }
    Entries::const_iterator end() const { return entries.end(); }

private:
    friend class ITile;
    void Forget(ITile* tile);
    void Adopt(Entries&& from);

    Entries entries;
};

}  // namespace game
