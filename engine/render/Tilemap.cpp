/*
 * Keeps tile pointers in one dense rectangle of cells that grows to take in each cell given a
 * tile; cells outside it read as empty. Single and bulk writes both end in SetTile, which keeps
 * the tile count and the version number in step, and the bulk SetTiles only sizes the storage
 * beforehand. The map never deletes its tiles, so a Tile must outlive its use here. The
 * conversions at the end add or subtract the transform position.
 */
#include "engine/render/Tilemap.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Transform.h"

namespace engine {

void Tile::Describe(FieldVisitor& v) {
    v.Field("sprite", sprite);
    v.Field("color", color);
}

QUELMIRE_REGISTER_ASSET(Tile)

void Tilemap::Grow(Vector2Int cell) {
    if (boundsSize.x == 0 || boundsSize.y == 0) {
        // Room for a typical floor at once, so bulk writes rarely regrow.
        boundsMin = {cell.x, cell.y};
        // The first cell gets storage for itself alone; later writes grow it.
        boundsSize = {1, 1};
        cells.assign(1, nullptr);
        return;
    }
    Vector2Int lo{std::min(boundsMin.x, cell.x), std::min(boundsMin.y, cell.y)};
    Vector2Int hi{std::max(boundsMin.x + boundsSize.x, cell.x + 1), std::max(boundsMin.y + boundsSize.y, cell.y + 1)};
    // Grow by at least half again so a row-by-row fill is not quadratic.
    int w = hi.x - lo.x, h = hi.y - lo.y;
    if (w > boundsSize.x) {
        // Spare room goes on the side being extended. With width 10 from x = 0, writing x = 10
        // needs 11, so extra is 5 - 1 = 4 and the new width is 15.
        int extra = std::max(0, boundsSize.x / 2 - (w - boundsSize.x));
        if (cell.x < boundsMin.x) lo.x -= extra; else hi.x += extra;
    }
    if (h > boundsSize.y) {
        int extra = std::max(0, boundsSize.y / 2 - (h - boundsSize.y));
        if (cell.y < boundsMin.y) lo.y -= extra; else hi.y += extra;
    }
    Vector2Int newSize{hi.x - lo.x, hi.y - lo.y};
    std::vector<const Tile*> grown(static_cast<size_t>(newSize.x) * static_cast<size_t>(newSize.y), nullptr);
    // Old cells keep their map position but get a new index, so this runs before boundsMin and
    // boundsSize change.
    for (int y = 0; y < boundsSize.y; ++y)
        for (int x = 0; x < boundsSize.x; ++x) {
            size_t from = static_cast<size_t>(y) * static_cast<size_t>(boundsSize.x) + static_cast<size_t>(x);
            size_t to = static_cast<size_t>(y + boundsMin.y - lo.y) * static_cast<size_t>(newSize.x) +
                        static_cast<size_t>(x + boundsMin.x - lo.x);
            grown[to] = cells[from];
        }
    cells = std::move(grown);
    boundsMin = lo;
    boundsSize = newSize;
}

void Tilemap::SetTile(Vector2Int cell, const Tile* tile) {
    bool inside = cell.x >= boundsMin.x && cell.y >= boundsMin.y && cell.x < boundsMin.x + boundsSize.x &&
                  cell.y < boundsMin.y + boundsSize.y && !cells.empty();
    if (!inside) {
        // Clearing a cell outside the storage changes nothing, so it neither grows the map nor
        // bumps the version.
        if (!tile) return;
        Grow(cell);
    }
    auto& slot = cells[static_cast<size_t>(cell.y - boundsMin.y) * static_cast<size_t>(boundsSize.x) +
                       static_cast<size_t>(cell.x - boundsMin.x)];
    // Replacing one tile with another leaves the count alone.
    if (slot && !tile) --count;
    if (!slot && tile) ++count;
    slot = tile;
    ++ver;
}

void Tilemap::SetTiles(const std::vector<Vector2Int>& positions, const std::vector<const Tile*>& tiles) {
    size_t n = std::min(positions.size(), tiles.size());
    if (n == 0) return;
    // Size the storage once for the whole write.
    Vector2Int lo = positions[0], hi = positions[0];
    for (size_t i = 0; i < n; ++i) {
        if (!tiles[i]) continue;
        lo = {std::min(lo.x, positions[i].x), std::min(lo.y, positions[i].y)};
        hi = {std::max(hi.x, positions[i].x), std::max(hi.y, positions[i].y)};
    }
    // With no tiles set the old storage is replaced to fit this write. Otherwise it stays and
    // SetTile grows it as needed.
    if (count == 0 || cells.empty()) {
        boundsMin = lo;
        boundsSize = {hi.x - lo.x + 1, hi.y - lo.y + 1};
        cells.assign(static_cast<size_t>(boundsSize.x) * static_cast<size_t>(boundsSize.y), nullptr);
    }
    // Pairs are applied in order, so for a repeated cell the last one wins.
    for (size_t i = 0; i < n; ++i) SetTile(positions[i], tiles[i]);
}

void Tilemap::SetTiles(const std::vector<Vector2Int>& positions, const std::vector<Tile*>& tiles) {
    SetTiles(positions, std::vector<const Tile*>(tiles.begin(), tiles.end()));
}

const Tile* Tilemap::GetTile(Vector2Int cell) const {
    if (cells.empty() || cell.x < boundsMin.x || cell.y < boundsMin.y || cell.x >= boundsMin.x + boundsSize.x ||
        cell.y >= boundsMin.y + boundsSize.y)
        return nullptr;
    return cells[static_cast<size_t>(cell.y - boundsMin.y) * static_cast<size_t>(boundsSize.x) +
                 static_cast<size_t>(cell.x - boundsMin.x)];
}

void Tilemap::ClearAllTiles() {
    cells.clear();
    boundsMin = {0, 0};
    boundsSize = {0, 0};
    count = 0;
    ++ver;
}

Vector3 Tilemap::CellToWorld(Vector2Int cell) const {
    Vector3 p = transform()->position();
    return {p.x + static_cast<float>(cell.x), p.y, p.z + static_cast<float>(cell.y)};
}

Vector3 Tilemap::GetCellCenterWorld(Vector2Int cell) const {
    Vector3 c = CellToWorld(cell);
    return {c.x + 0.5f, c.y, c.z + 0.5f};
}

Vector2Int Tilemap::WorldToCell(Vector3 world) const {
    Vector3 p = transform()->position();
    // floor, not a plain cast: a point 0.5 to the left of the map's origin is in cell -1, where a
    // cast would give 0.
    return {static_cast<int>(std::floor(world.x - p.x)), static_cast<int>(std::floor(world.z - p.z))};
}

}  // namespace engine
