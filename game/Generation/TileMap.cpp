#include "game/Generation/TileMap.h"

#include <utility>

#include "game/Generation/ITile.h"

namespace game {

TileMap::TileMap(TileMap&& other) noexcept { Adopt(std::move(other.entries)); }

TileMap& TileMap::operator=(TileMap&& other) noexcept {
    if (this != &other) {
        Clear();
        Adopt(std::move(other.entries));
    }
    return *this;
}

TileMap::~TileMap() { Clear(); }

void TileMap::Adopt(Entries&& from) {
    entries = std::move(from);
    from.clear();
    for (auto& [cell, handle] : entries)
        if (ITile* t = handle.Get()) t->placedIn = this;
}

void TileMap::Set(engine::Vector2Int cell, ITile* tile) {
    Erase(cell);
    engine::Handle<ITile> handle(tile);
    if (!handle) return;
    if (tile->placedIn) tile->placedIn->Forget(tile);
    tile->placedIn = this;
    tile->placedAt = cell;
    entries.emplace(cell, std::move(handle));
}

ITile* TileMap::Get(engine::Vector2Int cell) const {
    auto it = entries.find(cell);
    return it == entries.end() ? nullptr : it->second.Get();
}

bool TileMap::Erase(engine::Vector2Int cell) {
    auto it = entries.find(cell);
    if (it == entries.end()) return false;
    if (ITile* t = it->second.Get()) t->placedIn = nullptr;
    entries.erase(it);
    return true;
}

void TileMap::Clear() {
    for (auto& [cell, handle] : entries)
        if (ITile* t = handle.Get()) t->placedIn = nullptr;
    entries.clear();
}

// A tile that names this map as its place owns the entry at placedAt (Set and
// Erase keep that true), so it goes even when the tile's object is already
// half torn down and its handle reads none.
void TileMap::Forget(ITile* tile) {
    entries.erase(tile->placedAt);
    tile->placedIn = nullptr;
}

}  // namespace game
