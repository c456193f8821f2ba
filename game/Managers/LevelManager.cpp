#include "game/Managers/LevelManager.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StaticReset.h"
#include "game/Tiles/TileDestroyable.h"

namespace game {

using engine::Random;
using engine::Vector2Int;
using engine::Vector3;

QUELMIRE_STATIC_RESET(LevelManager) { LevelManager::ResetStatics(); }

void LevelManager::ResetStatics() {
    statics = StaticState{};
    OnCompleteFloorStatic.Clear();
}

Vector2Int LevelManager::GetGridPosition(Vector3 world) {
    const float half = 0.499f;
    return {static_cast<int>(std::floor(world.x + half)) - 1 + xLengthHalf,
            static_cast<int>(std::floor(world.z + half)) - 1 + yLengthHalf};
}

Cell* LevelManager::PositionToTile(Vector3 world) {
    Vector2Int p = GetGridPosition(world);
    if (!IsInGrid(p.x, p.y)) return nullptr;
    return LevelGrid.Get(p.x, p.y);
}

Vector3 LevelManager::GetWorldPosition(int x, int y) {
    return {static_cast<float>(x - xLengthHalf + 1), 0, static_cast<float>(y - yLengthHalf + 1)};
}

Vector3 LevelManager::TileToPositionMap(const Cell& cell) {
    return {static_cast<float>(cell.x - xLengthHalf), static_cast<float>(cell.y - yLengthHalf), 0};
}

Vector3 LevelManager::AlignToTile(float x, float z) {
    return {std::floor(x + 0.5f) + 0.5f, 0, std::floor(z + 0.5f) + 0.5f};
}

int LevelManager::TileDistance(const Cell& a, const Cell& b) {
    float dx = static_cast<float>(a.x - b.x);
    float dy = static_cast<float>(a.y - b.y);
    return static_cast<int>(dx * dx) + static_cast<int>(dy * dy);
}

std::vector<ITile*> LevelManager::GetNearbyTiles(Vector2Int p, int radius) {
    std::vector<ITile*> out;
    for (int i = -radius; i <= radius; ++i)
        for (int j = -radius; j <= radius; ++j) {
            if (ITile* t = Tiles.Get({p.x + i, p.y + j})) out.push_back(t);
        }
    return out;
}

std::vector<TileDestroyable*> LevelManager::GetNearbyDestructibleTiles(Vector2Int p, int radius) {
    std::vector<TileDestroyable*> out;
    for (ITile* tile : GetNearbyTiles(p, radius))
        if (auto* destroyable = dynamic_cast<TileDestroyable*>(tile); destroyable && destroyable->CanBeDamaged())
            out.push_back(destroyable);
    return out;
}

Cell* LevelManager::RandomNearbyCell(const Cell& origin, int min, int max, bool /*excludeEnvironment*/,
                                     engine::Vector2 axis) {
    const int ax = static_cast<int>(axis.x), ay = static_cast<int>(axis.y);
    for (int draw = 1; draw <= 100; ++draw) {
        if (draw == 100) engine::Log::Warning("Could not find a valid random nearby tile, wandering cancelled");
        int dx = Random::Range(min, max + 1);
        if (!(Random::value() > 0.5f)) dx = -dx;
        int dy = Random::Range(min, max + 1);
        if (!(Random::value() > 0.5f)) dy = -dy;
        int cx = origin.x + ax * dx, cy = origin.y + ay * dy;
        if (!IsInGrid(cx, cy)) continue;
        Cell* c = LevelGrid.Get(cx, cy);
        if (c && c->IsEmpty(true)) return c;
    }
    return nullptr;
}

Cell* LevelManager::RandomNearbyCell(const Cell& origin, int min, int max, bool /*includeEnvironment*/) {
    return RandomNearbyCell(origin, min, max, false, {1, 1});
}

int LevelManager::WalkableTileDistance(const Cell* a, const Cell* b) {
    if (!a || !b || !IsInGrid(a->x, a->y) || !IsInGrid(b->x, b->y)) return 0;
    std::vector<int> distance(static_cast<size_t>(xLength) * static_cast<size_t>(yLength), 0);
    auto idx = [](int x, int y) { return static_cast<size_t>(x) * static_cast<size_t>(yLength) + static_cast<size_t>(y); };
    std::vector<Vector2Int> queue;
    queue.reserve(distance.size());
    distance[idx(a->x, a->y)] = 1;
    queue.push_back({a->x, a->y});
    static constexpr Vector2Int kDirs[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (size_t head = 0; head < queue.size(); ++head) {
        Vector2Int c = queue[head];
        for (auto d : kDirs) {
            int nx = c.x + d.x, ny = c.y + d.y;
            if (!IsInGrid(nx, ny)) continue;
            if (distance[idx(nx, ny)] != 0 || LevelGrid.TypeAt(nx, ny) != Cell::Types::Floor) continue;
            distance[idx(nx, ny)] = distance[idx(c.x, c.y)] + 1;
            queue.push_back({nx, ny});
        }
        if (c.x == b->x && c.y == b->y) break;
    }
    return distance[idx(b->x, b->y)];
}

Cell* LevelManager::DrawRandomCell() {
    int x = Random::Range(0, xLength);
    int y = Random::Range(0, yLength);
    return LevelGrid.Get(x, y);
}

namespace {
// A missing entrance sets no distance constraint.
bool FarFromEntrance(const Cell& c, int minimum) {
    return !LevelManager::entrance || LevelManager::TileDistance(c, *LevelManager::entrance) >= minimum;
}
}  // namespace

Cell* LevelManager::GetRandomTile() {
    Cell* candidate = nullptr;
    auto passes = [](const Cell* c) { return c && c->IsEmpty(true); };
    for (int tries = 1000; tries > 0 && !passes(candidate); --tries) candidate = DrawRandomCell();
    return passes(candidate) ? candidate : nullptr;
}

Cell* LevelManager::GetRandomTile(int spawnDist) {
    Cell* candidate = nullptr;
    auto passes = [spawnDist](const Cell* c) { return c && c->IsEmpty(true) && FarFromEntrance(*c, 10 * spawnDist); };
    for (int tries = 1000; tries > 0 && !passes(candidate); --tries) candidate = DrawRandomCell();
    return passes(candidate) ? candidate : nullptr;
}

Cell* LevelManager::GetRandomTile(int spawnDist, int spreadDistance, const std::vector<Vector3>& positions,
                                  bool includeSpecial, bool excludeEdges) {
    auto passes = [&](const Cell* c) {
        if (!c || !c->IsEmpty(includeSpecial) || !FarFromEntrance(*c, 10 * spawnDist)) return false;
        for (const Vector3& p : positions) {
            const Cell* other = PositionToTile(p);
            if (other && TileDistance(*c, *other) < 10 * spreadDistance) return false;
        }
        if (excludeEdges)
            for (const Cell* e : edgeTiles)
                if (e == c) return false;
        return true;
    };
    Cell* candidate = nullptr;
    int tries = 1000;
    while (tries > 0 && !passes(candidate)) {
        candidate = DrawRandomCell();
        --tries;
    }
    if (tries == 0) engine::Log::Warning("Failed to find random position in less than 1000 tries");
    return passes(candidate) ? candidate : nullptr;
}

Cell* LevelManager::GetRandomEnvironment() {
    for (int tries = 0; tries < 5000; ++tries) {
        Cell* c = DrawRandomCell();
        if (c && c->Tile == Cell::Tiles::Environment) return c;
    }
    return nullptr;
}

Vector3 LevelManager::SampleNavPosition(Vector3 p) {
    return statics.samplePosition ? statics.samplePosition(p) : p;
}

Vector3 LevelManager::GetRandomPosition(int distanceFromSpawn) {
    Cell* c = GetRandomTile(distanceFromSpawn);
    // No usable cell: the entrance, or the grid's centre.
    if (!c) {
        engine::Log::Warning("No free cell for a random position, using the entrance");
        c = entrance;
    }
    if (!c) return SampleNavPosition(GetWorldPosition(xLengthHalf, yLengthHalf));
    return SampleNavPosition(c->WorldPosition());
}

std::vector<Vector3> LevelManager::GetRandomPositions(int count, int distanceFromSpawn, int spreadDistance,
                                                     bool includeSpecial, bool excludeEdges) {
    std::vector<Vector3> out;
    for (int i = 0; i < count; ++i) {
        Cell* c = GetRandomTile(distanceFromSpawn, spreadDistance, out, includeSpecial, excludeEdges);
        if (!c) continue;
        out.push_back(SampleNavPosition(c->WorldPosition()));
    }
    return out;
}

Cell* LevelManager::GetAdjacentWall(int x, int y) {
    static constexpr Vector2Int kOrder[4] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    for (auto d : kOrder)
        if (Cell* c = LevelGrid.Get(x + d.x, y + d.y); c && c->Type == Cell::Types::Wall) return c;
    return nullptr;
}

bool LevelManager::IsAreaEmpty(const Cell& center, int checkSize) {
    for (int i = -checkSize; i <= checkSize; ++i)
        for (int j = -checkSize; j <= checkSize; ++j) {
            if (i == 0 && j == 0) continue;
            if (!IsInGrid(center.x + i, center.y + j)) return false;
            const Cell* c = LevelGrid.Get(center.x + i, center.y + j);
            if (!c || !c->IsEmpty(true)) return false;
        }
    return center.IsEmpty(true);
}

}  // namespace game
