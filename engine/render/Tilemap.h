#pragma once
// Tile maps: a grid of tile assets in the ground plane, set and cleared in
// bulk. Map cell (x, y) covers world x in [x, x + 1) and z in [y, y + 1),
// moved by the map's transform position (rotation and scale are ignored).
// The cave's maps sit at (0.5, 0, 0.5), so cell (mx, my) centres on the
// world position (mx + 1, 0, my + 1) of its grid cell.
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/core/Vector.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

// A tile kind: a sprite and a tint. Authored in content ("type": "Tile").
class Tile : public DataAsset {
    QUELMIRE_ASSET(Tile)
public:
    Sprite sprite;
    Color color = Color::white();

    void Describe(FieldVisitor& v) override;
};

class Tilemap : public Renderer {
public:
    Color color = Color::white();

    void SetTile(Vector2Int cell, const Tile* tile);
    // One bulk write; pairs beyond the shorter list are ignored and a null
    // tile clears its cell.
    void SetTiles(const std::vector<Vector2Int>& cells, const std::vector<const Tile*>& tiles);
    void SetTiles(const std::vector<Vector2Int>& cells, const std::vector<Tile*>& tiles);
    const Tile* GetTile(Vector2Int cell) const;
    bool HasTile(Vector2Int cell) const { return GetTile(cell) != nullptr; }
    void ClearAllTiles();
    int TileCount() const { return count; }

    // Bounds of the storage (every set tile lies inside).
    Vector2Int origin() const { return boundsMin; }
    Vector2Int size() const { return boundsSize; }

    Vector3 CellToWorld(Vector2Int cell) const;          // the cell's lower corner
    Vector3 GetCellCenterWorld(Vector2Int cell) const;
    Vector2Int WorldToCell(Vector3 world) const;

    // Bumped on every change, so a backend can cache.
    uint64_t version() const { return ver; }

private:
    void Grow(Vector2Int cell);
    std::vector<const Tile*> cells;  // row-major over boundsSize
    Vector2Int boundsMin{0, 0};
    Vector2Int boundsSize{0, 0};
    int count = 0;
    uint64_t ver = 0;
};

}  // namespace engine
