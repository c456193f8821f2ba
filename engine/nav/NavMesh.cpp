/*
 * Keeps a walkability grid for each agent type and answers position, line and path queries on it.
 * SetSourceGrid stores raw flags; Bake combines them with the registered modifiers into three
 * arrays per agent: mask, nearBlocked and moves. Later changes only mark cells dirty, and
 * UpdateNavMesh, or UpdateNavMeshAsync followed by CompletePendingBuilds, re-evaluates those cells
 * and patches the arrays. CalculatePath snaps both ends to the mesh, runs JumpSearch, falls back
 * on FindCells and straightens the result with LineClear. Everything shares one NavMeshData,
 * search scratch included, so two searches must not overlap.
 */
#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/physics/Geometry.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
constexpr float kSqrt2 = 1.41421356f;
// Indexed by agent type id, so the order here must match the ids.
const char* const kAgentNames[NavAgentTypes::Count] = {"EnemyWalk", "EnemyFly"};
// Moves 0-3 straight, 4-7 diagonal.
constexpr int kMoveDx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
// The move order is a contract: bit k in moves, offset[k] and kCost[k] in FindCells, and the bits
// written out by hand in BakeAgent all follow it. Reordering one means reordering all.
constexpr int kMoveDy[8] = {0, 0, 1, -1, 1, -1, 1, -1};

bool ValidAgent(int a) { return a >= 0 && a < NavAgentTypes::Count; }
// Heap order for both searches: lowest f first, ties to the lower h.
const auto WorseNode = [](const NavMeshData::Node& a, const NavMeshData::Node& b) { return a.f != b.f ? a.f > b.f : a.h > b.h; };
}  // namespace

NavMeshData& NavMeshData::Get() {
    static NavMeshData* data = new NavMeshData();  // outlives every agent and modifier
    return *data;
}

// Modifiers outlive the data, so their registered flags are cleared first; otherwise a later
// Register would return early and the modifier would never be listed again. Pending operations are
// finished as discarded so that nobody waits on isDone for ever.
void NavMeshData::Reset() {
    for (auto* m : modifiers) m->registered = false;
    for (auto& j : jobs) {
        j.op->discarded = true;
        j.op->isDone = true;
    }
    *this = NavMeshData();
}

// pathClearance is a static of NavMesh, not part of NavMeshData, so Reset does not cover it and it
// is restored separately.
QUELMIRE_STATIC_RESET(NavMeshData) {
    NavMeshData::Get().Reset();
    NavMesh::pathClearance = 0.25f;
}

void NavSystem::PreUpdate() { NavMesh::CompletePendingBuilds(); }

// The cache must be refreshed before MarkRect, which reads the rectangle from it. The mask itself
// changes only when the dirty cells are next updated or baked.
void NavMeshData::Register(NavMeshModifier* m) {
    if (m->registered) return;
    m->registered = true;
    modifiers.push_back(m);
    RefreshCache(m);
    MarkRect(m->cx0, m->cz0, m->cx1, m->cz1);
}

void NavMeshData::Unregister(NavMeshModifier* m) {
    if (!m->registered) return;
    m->registered = false;
    modifiers.erase(std::remove(modifiers.begin(), modifiers.end(), m), modifiers.end());
    // Marks the cached rectangle, where the modifier last stood as far as the grid knows, since
    // those are the cells that may still be blocked on its account.
    if (m->hasCache) MarkRect(m->cx0, m->cz0, m->cx1, m->cz1);
}

void NavMeshData::RefreshCache(NavMeshModifier* m) {
    m->Footprint(m->cx0, m->cz0, m->cx1, m->cz1);
    m->hasCache = true;
}

// Compares squared lengths: 1e-10 means within 0.00001 units of the parking spot, which tolerates
// rounding in the transform.
bool NavMeshData::Parked(const NavMeshModifier* m) {
    Vector3 d = m->transform()->position() - NavMesh::DisabledPosition;
    return d.sqrMagnitude() < 1e-10f;
}

// A modifier counts only if it is active, applies to this agent, lies on a layer in the agent's
// surface mask and is not parked. The footprint is not tested here; callers do that.
bool NavMeshData::Blocking(const NavMeshModifier* m, int agent) const {
    if (!m->isActiveAndEnabled() || !m->Blocks(agent)) return false;
    if (!surfaceMask[agent].Contains(m->gameObject()->layer)) return false;
    return !Parked(m);
}

void NavMeshData::MarkRect(float x0, float z0, float x1, float z1) {
    // Without a source grid there are no cells to index and dirtyFlag has no size yet. Modifiers
    // registered this early are picked up by the bake, which walks the whole list.
    if (!hasSource) return;
    ForCellCentresIn(x0, z0, x1, z1, [&](int idx) { MarkCell(idx); });
}

// Queues the cell for every agent type. The flag mirrors membership of the dirty list, so a cell
// marked many times is still queued once.
void NavMeshData::MarkCell(int idx) {
    for (int a = 0; a < NavAgentTypes::Count; ++a) {
        if (dirtyFlag[a][static_cast<size_t>(idx)]) continue;
        dirtyFlag[a][static_cast<size_t>(idx)] = 1;
        dirty[a].push_back(idx);
    }
}

// Works out from scratch whether one cell is open to the agent: the source bit must be set and no
// modifier may block it. Agent 1 tests bit value 2, so a source flag of 3 opens the cell to agents
// 0 and 1.
uint8_t NavMeshData::CellValue(int agent, int idx) {
    uint8_t bit = static_cast<uint8_t>(1u << agent);
    if (!(source[static_cast<size_t>(idx)] & bit)) return 0;
    // Cells are one unit wide and stored row by row along z. With a width of 10, index 23 is
    // column 3, row 2, so its centre lies 3 along x and 2 along z from cellZero.
    float cx = desc.cellZero.x + static_cast<float>(idx % desc.width);
    float cz = desc.cellZero.z + static_cast<float>(idx / desc.width);
    for (NavMeshModifier* m : modifiers) {
        if (!m->hasCache || !(cx > m->cx0 && cx < m->cx1 && cz > m->cz0 && cz < m->cz1)) continue;
        // It stood here when last seen: look again, it may have moved or been parked.
        RefreshCache(m);
        // After the refresh the modifier may no longer cover this cell, in which case it must not
        // block it.
        if (!(cx > m->cx0 && cx < m->cx1 && cz > m->cz0 && cz < m->cz1)) continue;
        if (Blocking(m, agent)) return 0;
    }
    return 1;
}

// Repairs the derived arrays after one mask cell changed. Both nearBlocked and moves of a cell
// depend only on its own 3x3 block, so the changed cell and its eight neighbours are all that can
// be affected.
void NavMeshData::RefreshNear(int agent, int idx) {
    int w = desc.width, h = desc.height;
    int x = idx % w, y = idx / w;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            uint8_t near = 0;
            for (int ey = -1; ey <= 1 && !near; ++ey)
                for (int ex = -1; ex <= 1; ++ex) {
                    int mx = nx + ex, my = ny + ey;
                    // The centre cell is part of the scan, so a blocked cell counts as near
                    // itself, and a place off the grid counts as blocked. BakeAgent follows the
                    // same rule, keeping patched and baked arrays equal.
                    if (mx < 0 || my < 0 || mx >= w || my >= h || !mask[agent][static_cast<size_t>(mx + my * w)]) {
                        near = 1;
                        break;
                    }
                }
            nearBlocked[agent][static_cast<size_t>(nx + ny * w)] = near;
            RefreshMoves(agent, nx + ny * w);
        }
}

// Rebuilds all three arrays of one agent. The order matters: the mask must be complete, modifiers
// included, before nearBlocked and moves are derived from it.
void NavMeshData::BakeAgent(int agent) {
    size_t n = source.size();
    uint8_t bit = static_cast<uint8_t>(1u << agent);
    auto& m = mask[agent];
    m.resize(n);
    for (size_t i = 0; i < n; ++i) m[i] = (source[i] & bit) ? 1 : 0;
    for (NavMeshModifier* mod : modifiers) {
        // Every footprint is refreshed here, even of modifiers that do not block, so the cached
        // rectangles match the present positions when later updates rely on them.
        RefreshCache(mod);
        if (!Blocking(mod, agent)) continue;
        ForCellCentresIn(mod->cx0, mod->cz0, mod->cx1, mod->cz1, [&](int idx) { m[static_cast<size_t>(idx)] = 0; });
    }
    // Cells with a blocked (or missing) neighbour, for clearance tests.
    int w = desc.width, h = desc.height;
    auto& nb = nearBlocked[agent];
    nb.assign(n, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Border cells are near by definition. Setting that first also skips the loops below,
            // which index neighbours without bounds checks and are only valid for inner cells.
            uint8_t near = (x == 0 || y == 0 || x == w - 1 || y == h - 1) ? 1 : 0;
            for (int ey = -1; ey <= 1 && !near; ++ey)
                for (int ex = -1; ex <= 1; ++ex)
                    if (!m[static_cast<size_t>(x + ex + (y + ey) * w)]) {
                        near = 1;
                        break;
                    }
            nb[static_cast<size_t>(x + y * w)] = near;
        }
    moves[agent].assign(n, 0);
    auto& mv = moves[agent];
    auto openAt = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && m[static_cast<size_t>(x + y * w)]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!m[static_cast<size_t>(x + y * w)]) continue;
            bool e = openAt(x + 1, y), wv = openAt(x - 1, y), nn = openAt(x, y + 1), s = openAt(x, y - 1);
            unsigned bits = (e ? 1u : 0u) | (wv ? 2u : 0u) | (nn ? 4u : 0u) | (s ? 8u : 0u);
            // A diagonal is allowed only when both straight cells beside it are open too. With
            // east and north-east open but north blocked, bit 16 stays clear and the agent has to
            // go round the corner.
            if (e && nn && openAt(x + 1, y + 1)) bits |= 16u;
            if (e && s && openAt(x + 1, y - 1)) bits |= 32u;
            if (wv && nn && openAt(x - 1, y + 1)) bits |= 64u;
            if (wv && s && openAt(x - 1, y - 1)) bits |= 128u;
            mv[static_cast<size_t>(x + y * w)] = static_cast<uint8_t>(bits);
        }
    // The bake has just read the current source and modifiers, so pending marks for this agent are
    // settled. Flags are cleared through the list, which avoids sweeping the whole array.
    for (int idx : dirty[agent]) dirtyFlag[agent][static_cast<size_t>(idx)] = 0;
    dirty[agent].clear();
}

// Empties the dirty list and evaluates each cell at this moment. The flags are cleared as well, so
// a cell that changes again afterwards can be queued anew, even while the returned values still
// wait to be applied.
std::vector<std::pair<int, uint8_t>> NavMeshData::TakeDirty(int agent) {
    std::vector<std::pair<int, uint8_t>> out;
    out.reserve(dirty[agent].size());
    for (int idx : dirty[agent]) {
        dirtyFlag[agent][static_cast<size_t>(idx)] = 0;
        out.push_back({idx, CellValue(agent, idx)});
    }
    dirty[agent].clear();
    return out;
}

// Writes evaluated cells into the mask and repairs their surroundings. Cells whose value did not
// change cost nothing more, and version rises at most once per batch, and not at all when nothing
// changed.
void NavMeshData::Apply(int agent, const std::vector<std::pair<int, uint8_t>>& cells) {
    bool changed = false;
    for (auto [idx, v] : cells) {
        auto& cur = mask[agent][static_cast<size_t>(idx)];
        if (cur == v) continue;
        cur = v;
        changed = true;
        RefreshNear(agent, idx);
    }
    if (changed) ++version;
}

// --- NavMesh ---

void NavMesh::SetSourceGrid(const NavGridDesc& desc, const std::vector<uint8_t>& flags) {
    auto& d = NavMeshData::Get();
    // The size is checked before anything is written, so a rejected grid leaves the previous one
    // in place.
    if (desc.width <= 0 || desc.height <= 0) {
        Log::Error("Navigation grid must have a positive size; no grid installed");
        return;
    }
    size_t n = static_cast<size_t>(desc.width) * static_cast<size_t>(desc.height);
    if (flags.size() != n) Log::Error("Navigation source flags do not match the grid size; missing cells are blocked");
    // Only the source side is replaced here. The baked arrays, version and generation stay as they
    // were, so Bake has to follow before queries use the new grid.
    d.desc = desc;
    d.hasSource = true;
    d.source.assign(n, 0);
    // A short flags vector leaves the remaining cells at 0, blocked for every agent; surplus
    // entries are ignored.
    for (size_t i = 0; i < n && i < flags.size(); ++i) d.source[i] = flags[i];
    for (int a = 0; a < NavAgentTypes::Count; ++a) {
        // Old dirty entries are indices into the former grid and could lie outside the new one, so
        // they are dropped along with their flags.
        d.dirty[a].clear();
        d.dirtyFlag[a].assign(n, 0);
    }
}

void NavMesh::SetSourceCell(int x, int y, uint8_t flags) {
    auto& d = NavMeshData::Get();
    if (!d.hasSource || x < 0 || y < 0 || x >= d.desc.width || y >= d.desc.height) {
        Log::Warning("Navigation cell (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the grid; change ignored");
        return;
    }
    int idx = x + y * d.desc.width;
    // Changes the source at once but the mask only at the next update or bake. The new flags
    // replace the old byte whole, so pass the bits of all agent types that may walk here.
    d.source[static_cast<size_t>(idx)] = flags;
    d.MarkCell(idx);
}

// Asks for a cell to be evaluated again without changing its source. Unlike SetSourceCell it
// ignores places off the grid silently.
void NavMesh::MarkDirty(int x, int y) {
    auto& d = NavMeshData::Get();
    if (!d.hasSource || x < 0 || y < 0 || x >= d.desc.width || y >= d.desc.height) return;
    d.MarkCell(x + y * d.desc.width);
}

// Marks nothing dirty: the new mask is seen by cells evaluated from now on, so a bake is needed to
// apply it everywhere.
void NavMesh::SetSurfaceLayerMask(int agentType, LayerMask mask) {
    if (ValidAgent(agentType)) NavMeshData::Get().surfaceMask[agentType] = mask;
}

// Drops the baked arrays but keeps the source grid and the modifiers, so Bake can run again.
// Raising generation is what tells results of the old mesh from those of the next one.
void NavMesh::RemoveAllData() {
    auto& d = NavMeshData::Get();
    d.hasData = false;
    for (auto& m : d.mask) m.clear();
    for (auto& m : d.nearBlocked) m.clear();
    for (auto& m : d.moves) m.clear();
    ++d.generation;
    for (auto& j : d.jobs) {
        j.op->discarded = true;
        j.op->isDone = true;
    }
    d.jobs.clear();
    ++d.version;
}

void NavMesh::Bake() {
    auto& d = NavMeshData::Get();
    // Runs before the source check, so a bake without a source still removes the old mesh rather
    // than leaving a stale one in use.
    RemoveAllData();
    if (!d.hasSource) {
        Log::Warning("Navigation bake without a source grid; the cave has no mesh");
        return;
    }
    for (int a = 0; a < NavAgentTypes::Count; ++a) d.BakeAgent(a);
    d.hasData = true;
    ++d.version;
}

void NavMesh::BakeAgent(int agentType) {
    auto& d = NavMeshData::Get();
    if (!ValidAgent(agentType) || !d.hasSource) return;
    // With no mesh yet, baking one agent alone would leave the others with empty arrays while
    // hasData is true, so everything is baked.
    if (!d.hasData) {
        Bake();
        return;
    }
    d.BakeAgent(agentType);
    ++d.version;
}

// Applies pending changes on the spot for one agent type; the same cells stay queued for the
// other.
void NavMesh::UpdateNavMesh(int agentType) {
    auto& d = NavMeshData::Get();
    if (!ValidAgent(agentType) || !d.hasData) return;
    d.Apply(agentType, d.TakeDirty(agentType));
}

std::shared_ptr<NavBuildOperation> NavMesh::UpdateNavMeshAsync(int agentType) {
    auto& d = NavMeshData::Get();
    auto op = std::make_shared<NavBuildOperation>();
    // A request that cannot run returns an operation already done and discarded, so callers never
    // get null and need no special case.
    if (!ValidAgent(agentType) || !d.hasData) {
        op->isDone = true;
        op->discarded = true;
        return op;
    }
    // The cells are evaluated now, when the job is queued; only writing them to the mask is put
    // off. The generation is stored so that completion can tell whether the mesh has been replaced
    // since.
    d.jobs.push_back({op, agentType, d.generation, d.TakeDirty(agentType)});
    // NavSystem is what finishes the job, from its PreUpdate.
    World::Get().System<NavSystem>();
    return op;
}

void NavMesh::CompletePendingBuilds() {
    auto& d = NavMeshData::Get();
    // Takes the whole batch out first, leaving the shared list empty for new jobs. Jobs are
    // applied in the order they were queued, so for a cell found in two of them the later value
    // stands.
    auto jobs = std::move(d.jobs);
    d.jobs.clear();
    for (auto& j : jobs) {
        if (j.generation == d.generation && d.hasData) {
            d.Apply(j.agent, j.cells);
        } else {
            j.op->discarded = true;  // started for a floor that is gone
        }
        j.op->isDone = true;
    }
}

// Generation changes when the mesh is removed or rebuilt by Bake; Version also changes when single
// cells are patched. Code that caches paths can compare the latter to notice either.
uint32_t NavMesh::Generation() { return NavMeshData::Get().generation; }
uint32_t NavMesh::Version() { return NavMeshData::Get().version; }
bool NavMesh::HasData() { return NavMeshData::Get().hasData; }
const NavGridDesc& NavMesh::Grid() { return NavMeshData::Get().desc; }

bool NavMesh::IsWalkable(int x, int y, int agentType) {
    auto& d = NavMeshData::Get();
    if (!d.hasData || x < 0 || y < 0 || x >= d.desc.width || y >= d.desc.height) return false;
    size_t i = static_cast<size_t>(x + y * d.desc.width);
    // For Any, a cell is walkable when at least one of the two agent types can use it.
    if (agentType == NavAgentTypes::Any) return d.mask[0][i] || d.mask[1][i];
    return ValidAgent(agentType) && d.mask[agentType][i];
}

// Cell centres lie on whole steps from cellZero, hence the added half. With cellZero.x at 0, x =
// 2.4 gives floor(2.9) = 2 and x = 2.5 gives 3. The result may lie outside the grid; callers check
// it.
Vector2Int NavMesh::WorldToCell(Vector3 p) {
    auto& d = NavMeshData::Get();
    return {static_cast<int>(std::floor(p.x - d.desc.cellZero.x + 0.5f)),
            static_cast<int>(std::floor(p.z - d.desc.cellZero.z + 0.5f))};
}

Vector3 NavMesh::CellCenter(int x, int y) {
    auto& d = NavMeshData::Get();
    return {d.desc.cellZero.x + static_cast<float>(x), d.desc.cellZero.y, d.desc.cellZero.z + static_cast<float>(y)};
}

// Finds the nearest point on a walkable cell within maxDistance, measured in 3D. Only area bit 0
// exists here, so an areaMask without it finds nothing. On failure hit is left at its defaults.
bool NavMesh::SamplePosition(Vector3 p, NavMeshHit& hit, float maxDistance, int areaMask, int agentType) {
    hit = NavMeshHit{};
    auto& d = NavMeshData::Get();
    // Written as a negated comparison so that NaN is refused along with negative distances.
    if (!d.hasData || !(areaMask & 1) || !(maxDistance >= 0)) return false;
    if (agentType != NavAgentTypes::Any && !ValidAgent(agentType)) return false;
    float dy = p.y - d.desc.cellZero.y;
    // The height difference uses up part of the reach. With maxDistance 2 and dy 1.2, 4 - 1.44 =
    // 2.56 is left, so cells are searched within 1.6 across the plane.
    float horiz2 = maxDistance * maxDistance - dy * dy;
    if (!(horiz2 >= 0)) return false;
    float horiz = std::sqrt(horiz2);
    constexpr float inset = 0.01f;  // keep the point inside its cell
    float best = std::numeric_limits<float>::infinity();
    int bestIdx = -1;
    Vector3 bestPoint;
    // The nearest cell wins; of equally near ones the first in row order.
    auto consider = [&](int idx) {
        size_t i = static_cast<size_t>(idx);
        bool ok = agentType == NavAgentTypes::Any ? (d.mask[0][i] || d.mask[1][i]) : d.mask[agentType][i] != 0;
        if (!ok) return;
        float cx = d.desc.cellZero.x + static_cast<float>(idx % d.desc.width);
        float cz = d.desc.cellZero.z + static_cast<float>(idx / d.desc.width);
        float qx = std::clamp(p.x, cx - 0.5f + inset, cx + 0.5f - inset);
        float qz = std::clamp(p.z, cz - 0.5f + inset, cz + 0.5f - inset);
        float d2 = (qx - p.x) * (qx - p.x) + (qz - p.z) * (qz - p.z) + dy * dy;
        // The tie-break on index makes the answer independent of visiting order, which the ring
        // search below needs because it does not go row by row.
        if (d2 < best || (d2 == best && idx < bestIdx)) {
            best = d2;
            bestIdx = idx;
            bestPoint = {qx, d.desc.cellZero.y, qz};
        }
    };
    const Vector2Int home = WorldToCell(p);
    // A point well inside a walkable cell is its own nearest point: every
    // other cell lies at least twice the inset away (near the mesh's height,
    // so that margin cannot round away).
    if (home.x >= 0 && home.y >= 0 && home.x < d.desc.width && home.y < d.desc.height && dy * dy < 1) {
        const int idx = home.x + home.y * d.desc.width;
        const float cx = d.desc.cellZero.x + static_cast<float>(home.x), cz = d.desc.cellZero.z + static_cast<float>(home.y);
        if (p.x >= cx - 0.5f + inset && p.x <= cx + 0.5f - inset && p.z >= cz - 0.5f + inset && p.z <= cz + 0.5f - inset) {
            consider(idx);
            // No distance check is needed: the offset across the plane is zero, and the height was
            // already found to be within reach. If the own cell is blocked, the wider search below
            // takes over.
            if (bestIdx >= 0) {
                hit.position = bestPoint;
                hit.distance = std::sqrt(best);
                hit.mask = 1;
                hit.hit = true;
                return true;
            }
        }
    }
    int ax, az, bx, bz;
    if (!d.CellsTouching(p.x - horiz, p.z - horiz, p.x + horiz, p.z + horiz, ax, az, bx, bz)) return false;
    // Small areas, up to 64 cells, are simply scanned. The ring search needs the point's own cell
    // inside the area, so points beyond it take the plain scan too.
    if (home.x < ax || home.y < az || home.x > bx || home.y > bz || (bx - ax + 1) * (bz - az + 1) <= 64) {
        d.ForCellsTouching(p.x - horiz, p.z - horiz, p.x + horiz, p.z + horiz, consider);
    } else {
        // A wide reach from inside the grid: rings of cells outward from the
        // point's own, until a ring cannot come nearer than the best so far.
        const int rings = std::max({home.x - ax, bx - home.x, home.y - az, bz - home.y});
        // Ring k is the square outline k cells away from the home cell. Top and bottom rows are
        // visited in full, the rows between only at their two ends, and everything is cut to the
        // area.
        for (int k = 0; k <= rings; ++k) {
            // Every cell of ring k lies at least k - 1 cells from the point
            // across the plane; one more ring of margin keeps rounding out.
            if (k >= 2) {
                // While nothing is found best is infinite and the search goes on. With dy 0 and a
                // hit at distance 1.5, best is 2.25: ring 3 is still searched since 1 is less, and
                // ring 4 stops it since 4 is more.
                float nearest = static_cast<float>(k - 2);
                if (nearest * nearest + dy * dy > best) break;
            }
            for (int z = std::max(az, home.y - k); z <= std::min(bz, home.y + k); ++z) {
                if (z == home.y - k || z == home.y + k) {
                    for (int x = std::max(ax, home.x - k); x <= std::min(bx, home.x + k); ++x) consider(x + z * d.desc.width);
                } else {
                    if (home.x - k >= ax) consider(home.x - k + z * d.desc.width);
                    if (home.x + k <= bx) consider(home.x + k + z * d.desc.width);
                }
            }
        }
    }
    // The searched area is a square, so its corners reach beyond maxDistance; a hit found there is
    // refused.
    if (bestIdx < 0 || best > maxDistance * maxDistance) return false;
    hit.position = bestPoint;
    hit.distance = std::sqrt(best);
    hit.mask = 1;
    hit.hit = true;
    return true;
}

NavMeshBuildSettings NavMesh::GetSettingsByIndex(int index) {
    if (!ValidAgent(index)) return {-1, ""};
    return {index, kAgentNames[index]};
}

std::string NavMesh::GetSettingsNameFromID(int id) { return ValidAgent(id) ? kAgentNames[id] : std::string(); }

// An unknown name gives -1, which ValidAgent rejects, so the result can go straight into the other
// calls.
int NavMesh::AgentTypeIDFromName(const std::string& name) {
    for (int i = 0; i < NavAgentTypes::Count; ++i)
        if (name == kAgentNames[i]) return i;
    return -1;
}

// --- Lines and paths ---

bool NavMeshData::LineClear(int agent, Vector3 a, Vector3 b, float clearance, float* blockedAt) const {
    // Walks the grid cell by cell along the line, crossing whichever cell border comes next. t is
    // the fraction of the line covered so far, and blockedAt receives it where the blocked cell,
    // or the cell too close to a wall, is entered.
    const auto& m = mask[agent];
    const auto& nb = nearBlocked[agent];
    int w = desc.width, h = desc.height;
    float ox = desc.cellZero.x - 0.5f, oz = desc.cellZero.z - 0.5f;
    float fx = a.x - ox, fz = a.z - oz;
    float dx = b.x - a.x, dz = b.z - a.z;
    int ix = static_cast<int>(std::floor(fx)), iz = static_cast<int>(std::floor(fz));
    int ex = static_cast<int>(std::floor(b.x - ox)), ez = static_cast<int>(std::floor(b.z - oz));
    int stepX = dx > 0 ? 1 : -1, stepZ = dz > 0 ? 1 : -1;
    constexpr float inf = 3.4e38f;
    // Fraction at which the first x border is met; tDX is the fraction between borders. From x = 0
    // to 10 with cellZero.x at 0, the borders come at 0.05, 0.15, 0.25 and 0.35, so a blocked cell
    // 4 reports 0.35. An axis without movement gets a huge value and is not chosen.
    float tMaxX = std::fabs(dx) < 1e-12f ? inf : (static_cast<float>(ix + (dx > 0 ? 1 : 0)) - fx) / dx;
    float tMaxZ = std::fabs(dz) < 1e-12f ? inf : (static_cast<float>(iz + (dz > 0 ? 1 : 0)) - fz) / dz;
    float tDX = std::fabs(dx) < 1e-12f ? inf : 1.0f / std::fabs(dx);
    float tDZ = std::fabs(dz) < 1e-12f ? inf : 1.0f / std::fabs(dz);
    float c2 = clearance * clearance;
    float t = 0;
    for (int guard = 0; guard < 4 * (w + h) + 8; ++guard) {
        if (ix < 0 || iz < 0 || ix >= w || iz >= h || !m[static_cast<size_t>(ix + iz * w)]) {
            if (blockedAt) *blockedAt = t;
            return false;
        }
        // nearBlocked spares the costly distance tests in open ground. Only the eight neighbours
        // are examined, so clearances of more than one cell are not fully covered.
        if (clearance > 0 && nb[static_cast<size_t>(ix + iz * w)]) {
            for (int ny = iz - 1; ny <= iz + 1; ++ny)
                for (int nx = ix - 1; nx <= ix + 1; ++nx) {
                    bool open = nx >= 0 && ny >= 0 && nx < w && ny < h && m[static_cast<size_t>(nx + ny * w)];
                    if (open) continue;
                    float cx = desc.cellZero.x + static_cast<float>(nx), cz = desc.cellZero.z + static_cast<float>(ny);
                    geom::Column col{cx - 0.5f, cz - 0.5f, cx + 0.5f, cz + 0.5f};
                    if (geom::SqrDistSegmentColumn(col, a, b) < c2) {
                        if (blockedAt) *blockedAt = t;
                        return false;
                    }
                }
        }
        if (ix == ex && iz == ez) return true;
        // On a tie z is stepped first, so a line through an exact cell corner also tests one of
        // the cells beside it.
        if (tMaxX < tMaxZ) {
            t = tMaxX;
            if (t > 1) return true;
            tMaxX += tDX;
            ix += stepX;
        } else {
            t = tMaxZ;
            if (t > 1) return true;
            tMaxZ += tDZ;
            iz += stepZ;
        }
    }
    return true;
}

// Returns true when the line is blocked, and also when there is no mesh or the agent type is
// invalid; hit.hit stays false in those last cases, which tells them apart. A clear line still
// fills in position and distance.
bool NavMesh::Raycast(Vector3 source, Vector3 target, NavMeshHit& hit, int agentType) {
    auto& d = NavMeshData::Get();
    hit = NavMeshHit{};
    if (!d.hasData || !ValidAgent(agentType)) return true;
    float at = 0;
    if (d.LineClear(agentType, source, target, 0, &at)) {
        hit.position = {target.x, d.desc.cellZero.y, target.z};
        hit.distance = Vector3::Distance(source, target);
        return false;
    }
    hit.hit = true;
    hit.position = Vector3::LerpUnclamped(source, target, at);
    hit.position.y = d.desc.cellZero.y;
    hit.distance = Vector3::Distance(source, target) * at;
    hit.mask = 1;
    return true;
}

// Gives the same bits as the loop in BakeAgent, for a single cell. A blocked cell gets none.
void NavMeshData::RefreshMoves(int agent, int idx) {
    int w = desc.width, h = desc.height;
    const auto& m = mask[agent];
    int x = idx % w, y = idx / w;
    uint8_t bits = 0;
    if (m[static_cast<size_t>(idx)]) {
        auto open = [&](int cx, int cy) { return cx >= 0 && cy >= 0 && cx < w && cy < h && m[static_cast<size_t>(cx + cy * w)]; };
        for (int k = 0; k < 8; ++k) {
            int nx = x + kMoveDx[k], ny = y + kMoveDy[k];
            if (!open(nx, ny)) continue;
            // No cutting past a blocked corner.
            if (k >= 4 && (!open(nx, y) || !open(x, ny))) continue;
            bits = static_cast<uint8_t>(bits | (1u << k));
        }
    }
    moves[agent][static_cast<size_t>(idx)] = bits;
}

// Sizes the scratch to the grid, starts a fresh search id (so no cell counts as
// seen without clearing the whole array each time) and seeds the start cell.
void NavMeshData::BeginSearch(size_t n, int start) {
    // A grid of another size makes all scratch indices meaningless, so the arrays start over.
    if (g.size() != n) {
        g.assign(n, 0);
        parent.assign(n, -1);
        seen.assign(n, 0);
        searchId = 0;
    }
    // When the counter wraps round to 0, old marks could equal new ids, so the marks are cleared
    // once and 0 stays reserved for unseen.
    if (++searchId == 0) {
        std::fill(seen.begin(), seen.end(), 0u);
        searchId = 1;
    }
    heap.clear();
    size_t su = static_cast<size_t>(start);
    g[su] = 0;
    parent[su] = -1;
    seen[su] = searchId;
}

// A* over single cells, following the precomputed move bits. out receives the cells from start to
// the goal or, if that is out of reach, to the visited cell with the lowest estimate. The return
// value is true either way; reachedGoal tells the two apart.
bool NavMeshData::FindCells(int agent, int start, int goal, std::vector<int>& out, bool& reachedGoal) {
    int w = desc.width, h = desc.height;
    const auto& mv = moves[agent];
    const int gx = goal % w, gy = goal / w;
    auto heuristic = [gx, gy](int x, int y) {
        int ax = x > gx ? x - gx : gx - x, ay = y > gy ? y - gy : gy - y;
        int lo = ax < ay ? ax : ay, hi = ax < ay ? ay : ax;
        // Length of the shortest eight-way route on an empty grid: 5 across and 2 up is 3 straight
        // and 2 diagonal steps, about 5.83. It never exceeds the real cost, so the first time the
        // goal is popped its route is the shortest.
        return static_cast<float>(hi - lo) + kSqrt2 * static_cast<float>(lo);
    };
    const int offset[8] = {1, -1, w, -w, w + 1, -w + 1, w - 1, -w - 1};
    static constexpr float kCost[8] = {1, 1, 1, 1, kSqrt2, kSqrt2, kSqrt2, kSqrt2};
    BeginSearch(static_cast<size_t>(w) * static_cast<size_t>(h), start);
    auto worse = WorseNode;
    float h0 = heuristic(start % w, start / w);
    heap.push_back({h0, h0, 0, start});
    int best = start;
    float bestH = h0;
    reachedGoal = false;
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), worse);
        Node cur = heap.back();
        heap.pop_back();
        size_t ci = static_cast<size_t>(cur.idx);
        float gc = g[ci];
        // Improved cells are pushed again rather than moved within the heap, so outdated entries
        // turn up later and are skipped.
        if (cur.g > gc) continue;  // a better entry was handled already
        if (cur.idx == goal) {
            reachedGoal = true;
            best = goal;
            break;
        }
        if (cur.h < bestH) {
            bestH = cur.h;
            best = cur.idx;
        }
        int x = cur.idx % w, y = cur.idx / w;
        unsigned bits = mv[ci];
        while (bits) {
            int k = __builtin_ctz(bits);
            bits &= bits - 1;
            // No bounds check is needed, because a move bit is set only towards an open cell
            // inside the grid.
            int ni = cur.idx + offset[k];
            float ng = gc + kCost[k];
            size_t nu = static_cast<size_t>(ni);
            if (seen[nu] == searchId && ng >= g[nu]) continue;
            seen[nu] = searchId;
            g[nu] = ng;
            parent[nu] = cur.idx;
            float hh = heuristic(x + kMoveDx[k], y + kMoveDy[k]);
            heap.push_back({ng + hh, hh, ng, ni});
            std::push_heap(heap.begin(), heap.end(), worse);
        }
    }
    out.clear();
    for (int c = best; c >= 0; c = parent[static_cast<size_t>(c)]) out.push_back(c);
    std::reverse(out.begin(), out.end());
    return true;
}

// The same search with far fewer heap entries: it expands only cells where the route may have to
// turn. points holds those turning cells with both ends; each pair is joined by a purely straight
// or purely diagonal run. Returns false with points empty when the goal cannot be reached.
bool NavMeshData::JumpSearch(int agent, int start, int goal, std::vector<int>& points) {
    const int w = desc.width, h = desc.height;
    const uint8_t* m = mask[agent].data();
    auto open = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && m[x + y * w]; };
    const int gx = goal % w, gy = goal / w;
    auto octile = [](int ax, int ay) {
        ax = ax < 0 ? -ax : ax;
        ay = ay < 0 ? -ay : ay;
        int lo = ax < ay ? ax : ay, hi = ax < ay ? ay : ax;
        return static_cast<float>(hi - lo) + kSqrt2 * static_cast<float>(lo);
    };
    // Straight scans stop where a side cell opens up behind a wall.
    auto jumpStraight = [&](int x, int y, int dx, int dy) {
        for (;;) {
            x += dx;
            y += dy;
            if (!open(x, y)) return -1;
            int idx = x + y * w;
            if (idx == goal) return idx;
            if (dx) {
                // Moving east, a cell to the side that is open while the one behind it is blocked
                // means the wall has just ended. As corners cannot be cut, the turn is made here,
                // one cell past the wall, so the test looks back.
                if ((open(x, y + 1) && !open(x - dx, y + 1)) || (open(x, y - 1) && !open(x - dx, y - 1))) return idx;
            } else {
                if ((open(x + 1, y) && !open(x + 1, y - dy)) || (open(x - 1, y) && !open(x - 1, y - dy))) return idx;
            }
        }
    };
    auto jump = [&](int x, int y, int dx, int dy) {
        if (!dx || !dy) return jumpStraight(x, y, dx, dy);
        for (;;) {
            // Diagonal steps never cut past a blocked corner.
            if (!open(x + dx, y) || !open(x, y + dy) || !open(x + dx, y + dy)) return -1;
            x += dx;
            y += dy;
            int idx = x + y * w;
            if (idx == goal) return idx;
            // Stops on the diagonal cell itself, not on what the straight scan found, because this
            // is where the route would turn. The scan is repeated when the cell is expanded.
            if (jumpStraight(x, y, dx, 0) >= 0 || jumpStraight(x, y, 0, dy) >= 0) return idx;
        }
    };
    BeginSearch(static_cast<size_t>(w) * static_cast<size_t>(h), start);
    auto worse = WorseNode;
    float h0 = octile(start % w - gx, start / w - gy);
    heap.push_back({h0, h0, 0, start});
    bool reached = false;
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), worse);
        Node cur = heap.back();
        heap.pop_back();
        if (cur.g > g[static_cast<size_t>(cur.idx)]) continue;
        if (cur.idx == goal) {
            reached = true;
            break;
        }
        int x = cur.idx % w, y = cur.idx / w;
        int dirs[8][2];
        int count = 0;
        int p = parent[static_cast<size_t>(cur.idx)];
        // The start has no direction of arrival, so all eight are tried. Other cells try only the
        // directions that a shortest route coming from their parent could take.
        if (p < 0) {
            for (int k = 0; k < 8; ++k) dirs[count][0] = kMoveDx[k], dirs[count][1] = kMoveDy[k], ++count;
        } else {
            int px = p % w, py = p / w;
            // The parent can be many cells away, so only the signs of the difference are used as
            // the direction.
            int dx = (x > px) - (x < px), dy = (y > py) - (y < py);
            if (dx && dy) {
                dirs[count][0] = dx, dirs[count][1] = 0, ++count;
                dirs[count][0] = 0, dirs[count][1] = dy, ++count;
                dirs[count][0] = dx, dirs[count][1] = dy, ++count;
            } else if (dx) {
                // After a straight run the route may go on or turn to an open side. The diagonal
                // is added only with that side open, as it would be refused by jump otherwise.
                dirs[count][0] = dx, dirs[count][1] = 0, ++count;
                for (int sy = -1; sy <= 1; sy += 2)
                    if (open(x, y + sy)) {
                        dirs[count][0] = 0, dirs[count][1] = sy, ++count;
                        dirs[count][0] = dx, dirs[count][1] = sy, ++count;
                    }
            } else {
                dirs[count][0] = 0, dirs[count][1] = dy, ++count;
                for (int sx = -1; sx <= 1; sx += 2)
                    if (open(x + sx, y)) {
                        dirs[count][0] = sx, dirs[count][1] = 0, ++count;
                        dirs[count][0] = sx, dirs[count][1] = dy, ++count;
                    }
            }
        }
        for (int k = 0; k < count; ++k) {
            int j = jump(x, y, dirs[k][0], dirs[k][1]);
            if (j < 0) continue;
            int jx = j % w, jy = j / w;
            // Jumps run straight or diagonally, so the octile distance is their exact cost, not an
            // estimate.
            float ng = cur.g + octile(jx - x, jy - y);
            size_t ju = static_cast<size_t>(j);
            if (seen[ju] == searchId && ng >= g[ju]) continue;
            seen[ju] = searchId;
            g[ju] = ng;
            parent[ju] = cur.idx;
            float hh = octile(jx - gx, jy - gy);
            heap.push_back({ng + hh, hh, ng, j});
            std::push_heap(heap.begin(), heap.end(), worse);
        }
    }
    points.clear();
    if (!reached) return false;
    for (int c = goal; c >= 0; c = parent[static_cast<size_t>(c)]) points.push_back(c);
    std::reverse(points.begin(), points.end());
    return true;
}

// Builds the cell route and the tightened corners. Returns false, with the path cleared, when
// there is no usable mesh or an end cannot be placed on it; a goal that is merely cut off still
// gives a partial path.
bool NavMesh::CalculatePath(Vector3 source, Vector3 target, int agentType, NavMeshPath& path, int areaMask) {
    path.Clear();
    auto& d = NavMeshData::Get();
    if (!d.hasData || !ValidAgent(agentType) || !(areaMask & 1)) return false;
    int w = d.desc.width;
    float y = d.desc.cellZero.y;
    auto onMesh = [&](Vector3 p, float reach, Vector3& out, int& idx) {
        Vector2Int c = WorldToCell(p);
        // A point already over a walkable cell keeps its exact x and z; only others are moved to
        // the nearest cell. Height is flattened first, so it does not use up the reach.
        if (c.x >= 0 && c.y >= 0 && c.x < w && c.y < d.desc.height && d.mask[agentType][static_cast<size_t>(c.x + c.y * w)]) {
            out = {p.x, y, p.z};
            idx = c.x + c.y * w;
            return true;
        }
        NavMeshHit hit;
        if (!SamplePosition({p.x, y, p.z}, hit, reach, areaMask, agentType)) return false;
        out = hit.position;
        Vector2Int hc = WorldToCell(out);
        idx = hc.x + hc.y * w;
        return true;
    };
    Vector3 from, to;
    int s, t;
    // The source may be at most 2 units off the mesh, while the target may be as far off as the
    // grid's width plus height.
    if (!onMesh(source, 2, from, s)) return false;
    float span = static_cast<float>(d.desc.width + d.desc.height);
    if (!onMesh(target, span, to, t)) return false;
    // Jump points first; a plain search when the goal is out of reach, to
    // find the reachable cell nearest to it.
    std::vector<Vector3> nodes;
    nodes.push_back(from);
    std::vector<int> points;
    bool reached = d.JumpSearch(agentType, s, t, points);
    if (reached) {
        path.cells.clear();
        path.cells.push_back(points.front());
        for (size_t i = 1; i < points.size(); ++i) {
            int ax = points[i - 1] % w, ay = points[i - 1] / w, bx = points[i] % w, by = points[i] / w;
            // Fills in the cells between two jump points, one step at a time: from (1,1) to (4,4)
            // it adds (2,2), (3,3) and (4,4). The ends of the route are not added to nodes, since
            // from and to stand for them.
            int sx = (bx > ax) - (bx < ax), sy = (by > ay) - (by < ay);
            while (ax != bx || ay != by) {
                ax += sx;
                ay += sy;
                path.cells.push_back(ax + ay * w);
            }
            if (i + 1 < points.size()) nodes.push_back(CellCenter(bx, by));
        }
    } else {
        d.FindCells(agentType, s, t, path.cells, reached);
        // The original target cannot be reached, so the path ends at the centre of the nearest
        // reachable cell instead.
        if (!reached) to = CellCenter(path.cells.back() % w, path.cells.back() / w);
        for (size_t i = 1; i + 1 < path.cells.size(); ++i) nodes.push_back(CellCenter(path.cells[i] % w, path.cells[i] / w));
    }
    nodes.push_back(to);
    // Pull the route tight.
    path.corners.push_back(from);
    size_t anchor = 0;
    float c = pathClearance;
    while (anchor + 2 < nodes.size() && !d.LineClear(agentType, nodes[anchor], nodes.back(), c)) {
        // The next node is accepted without a test, so the loop advances even where clearance is
        // too tight for any line. From there k moves on while the following node is in clear view:
        // if node 0 sees 2 but not 3, node 2 becomes a corner and the next anchor.
        size_t k = anchor + 1;
        while (k + 2 < nodes.size() && d.LineClear(agentType, nodes[anchor], nodes[k + 1], c)) ++k;
        path.corners.push_back(nodes[k]);
        anchor = k;
    }
    path.corners.push_back(to);
    path.status = reached ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return true;
}

}  // namespace engine
