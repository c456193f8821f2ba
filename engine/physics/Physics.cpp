/*
 * Answers rays, sphere sweeps and volume overlaps against a grid of solid unit columns plus a list
 * of loose colliders, and edits that grid. Casts and overlaps first sync the scene snapshot, then
 * test grid cells, then the entries near the query in x-z, with the same layer and trigger rules
 * for both. The nearest-hit casts use the best cell distance as the limit for the colliders. Grid
 * edits change the per-cell arrays and then call RefreshCell, because queries filter on cellState
 * and not on the solid flags. A binding is held twice, in cellBound and in the collider's
 * boundCell, and both sides must change together.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsScene.h"

namespace engine {

namespace {
// Casts and overlaps get the scene here, so they never read a snapshot that has not been through
// EnsureSynced. Grid edits and ClosestPoint use PhysicsScene::Get directly and do not sync.
PhysicsScene& S() {
    auto& s = PhysicsScene::Get();
    s.EnsureSynced();
    return s;
}

// UseGlobal reads queriesHitTriggers at the moment of the query; Ignore and Collide override it.
bool HitTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}

// The mask is shifted as unsigned so that layer 31 works like the others. With
// DefaultRaycastLayers, which lacks bit 2, an entry on layer 2 gives 0 and is dropped. The layer
// must lie in 0..31 for the shift to be defined.
bool EntryMatches(const PhysicsScene::Entry& e, int mask, bool hitTriggers) {
    return (static_cast<uint32_t>(mask) >> e.layer & 1u) && (hitTriggers || !e.trigger);
}

// Order of hits at equal distance: cells (by index) before colliders (by id).
struct HitKey {
    float t;
    int64_t order;
    bool operator<(const HitKey& o) const { return t != o.t ? t < o.t : order < o.order; }
};
// A cell index is an int and stays below 2^31, so adding 2^40 to collider ids sorts them after
// cells at the same distance: cell 900 comes before collider 5.
constexpr int64_t kEntryOrderBase = int64_t{1} << 40;

// The nearest hit offered so far; `make` runs only for a new nearest.
struct NearestHit {
    // Refers to the caller's struct, which stays untouched until an offer is accepted; a query
    // that misses leaves it as it was.
    RaycastHit& hit;
    HitKey best{Physics::Infinity, 0};
    bool found = false;
    template <class MakeHit>
    void Offer(HitKey k, MakeHit&& make) {
        // The first offer is taken whatever its key; later ones must be strictly smaller.
        if (found && !(k < best)) return;
        best = k;
        hit = make();
        found = true;
    }
};

// Turns a column hit into a result. The index is row by row, so with width 10 index 23 becomes
// cell (3, 2). The collider is null when the solid cell has none bound.
RaycastHit CellHit(PhysicsScene& s, int idx, Vector3 o, Vector3 d, float t, Vector3 n) {
    RaycastHit h;
    h.distance = t;
    h.point = o + d * t;
    h.normal = n;
    h.collider = s.cellBound[static_cast<size_t>(idx)];
    h.isCell = true;
    h.cell = {idx % s.desc.width, idx / s.desc.width};
    return h;
}

// Walks the grid cells under the ray in order; f(idx, tEnter) returns false to stop.
template <class F>
void WalkCells(const PhysicsScene& s, Vector3 o, Vector3 d, float maxT, F&& f) {
    if (!s.hasGrid) return;
    // cellZero is the centre of cell (0, 0), so the grid's corner lies half a unit lower. After
    // this shift cell ix covers ix to ix + 1: with cellZero.x 0, an origin at x 2.3 gives fx 2.8,
    // in column 2.
    float ox = s.desc.cellZero.x - 0.5f, oz = s.desc.cellZero.z - 0.5f;
    float fx = o.x - ox, fz = o.z - oz;
    float w = static_cast<float>(s.desc.width), h = static_cast<float>(s.desc.height);
    float tEnter = 0, tExit = maxT;
    const float oo[2] = {fx, fz}, dd[2] = {d.x, d.z}, hi[2] = {w, h};
    for (int i = 0; i < 2; ++i) {
        // A ray that does not move along this axis is inside the grid's band for its whole length
        // or not at all; dividing by its direction would give no usable distance.
        if (std::fabs(dd[i]) < 1e-12f) {
            if (oo[i] < 0 || oo[i] >= hi[i]) return;
            continue;
        }
        float t1 = (0 - oo[i]) / dd[i], t2 = (hi[i] - oo[i]) / dd[i];
        tEnter = std::max(tEnter, std::min(t1, t2));
        tExit = std::min(tExit, std::max(t1, t2));
    }
    // Also catches a grid that lies behind the origin (tExit negative, tEnter at least 0) or
    // starts beyond maxT.
    if (tEnter > tExit) return;
    float px = fx + d.x * tEnter, pz = fz + d.z * tEnter;
    // A ray entering from the high side lands exactly on the far border, where floor gives width
    // or height; the clamp puts it in the last cell.
    int ix = std::clamp(static_cast<int>(std::floor(px)), 0, s.desc.width - 1);
    int iz = std::clamp(static_cast<int>(std::floor(pz)), 0, s.desc.height - 1);
    int stepX = d.x > 0 ? 1 : -1, stepZ = d.z > 0 ? 1 : -1;
    constexpr float inf = Physics::Infinity;
    // Distance to the next border on each axis, followed by the distance between borders. With fx
    // 2.8 and d.x 0.5 the first is (3 - 2.8) / 0.5 = 0.4 and the later ones follow every 2. An
    // axis without movement gets infinity.
    float tMaxX = std::fabs(d.x) < 1e-12f ? inf : (static_cast<float>(ix + (d.x > 0 ? 1 : 0)) - fx) / d.x;
    float tMaxZ = std::fabs(d.z) < 1e-12f ? inf : (static_cast<float>(iz + (d.z > 0 ? 1 : 0)) - fz) / d.z;
    float tDX = std::fabs(d.x) < 1e-12f ? inf : 1.0f / std::fabs(d.x);
    float tDZ = std::fabs(d.z) < 1e-12f ? inf : 1.0f / std::fabs(d.z);
    float t = tEnter;
    // A vertical ray has infinity on both axes, so after its one cell t becomes infinite and ends
    // the loop. This needs a finite maxT, which callers get from FiniteReach; otherwise the walk
    // would go on through cells the ray never enters.
    while (t <= tExit) {
        if (!f(ix + iz * s.desc.width, t)) return;
        // A tie, where the ray passes exactly through a corner, steps in z first and then in x at
        // the same t.
        if (tMaxX < tMaxZ) {
            t = tMaxX;
            tMaxX += tDX;
            ix += stepX;
            if (ix < 0 || ix >= s.desc.width) return;
        } else {
            t = tMaxZ;
            tMaxZ += tDZ;
            iz += stepZ;
            if (iz < 0 || iz >= s.desc.height) return;
        }
    }
}

// Sets t and n for a hit; callers read them only when this returns true.
bool RayEntry(const PhysicsScene::Entry& e, Vector3 o, Vector3 d, float maxT, float& t, Vector3& n) {
    switch (e.s.kind) {
        case WorldShape::Kind::Box: return geom::RayObb(e.s.box, o, d, maxT, t, n);
        case WorldShape::Kind::Sphere: return geom::RaySphere(e.s.a, e.s.radius, o, d, maxT, t, n);
        case WorldShape::Kind::Capsule: return geom::RayCapsule(e.s.a, e.s.b, e.s.radius, o, d, maxT, t, n);
    }
    return false;
}

// Sweeping a sphere of radius r is the same as casting its centre against the shape grown by r: a
// sphere of 0.5 swept by 0.3 is tested as a ray against radius 0.8.
bool SweepEntry(const PhysicsScene::Entry& e, float r, Vector3 o, Vector3 d, float maxT, float& t, Vector3& n) {
    switch (e.s.kind) {
        case WorldShape::Kind::Box: return geom::RayRoundedObb(e.s.box, r, o, d, maxT, t, n);
        case WorldShape::Kind::Sphere: return geom::RaySphere(e.s.a, e.s.radius + r, o, d, maxT, t, n);
        case WorldShape::Kind::Capsule: return geom::RayCapsule(e.s.a, e.s.b, e.s.radius + r, o, d, maxT, t, n);
    }
    return false;
}

// At distance t the moving sphere's centre is at o + d * t, and the contact lies r back against
// the normal. Plain rays leave r at 0.
RaycastHit EntryHit(const PhysicsScene::Entry& e, Vector3 o, Vector3 d, float t, Vector3 n, float r = 0) {
    RaycastHit h;
    h.distance = t;
    h.point = o + d * t - n * r;
    h.normal = n;
    h.collider = e.c;
    return h;
}

// Makes the direction unit length, so that t is a world distance and can be compared with
// maxDistance. The negated test also rejects NaN; on failure d is unchanged.
bool NormalizeDir(Vector3& d) {
    float m = d.magnitude();
    if (!(m > 1e-12f) || !std::isfinite(m)) return false;
    d = d / m;
    return true;
}

// Rectangle (x-z) covered by a segment, padded.
void SegmentRect(Vector3 o, Vector3 d, float t, float pad, float& x0, float& z0, float& x1, float& z1) {
    // Needs a finite t: an infinite one times a zero component of d would give NaN bounds.
    Vector3 e = o + d * t;
    x0 = std::min(o.x, e.x) - pad;
    x1 = std::max(o.x, e.x) + pad;
    z0 = std::min(o.z, e.z) - pad;
    z1 = std::max(o.z, e.z) + pad;
}

// A finite reach for unlimited rays: past the grid and the hash nothing is hit
// but the colliders out in the open, which are all in the big list.
float FiniteReach(const PhysicsScene& s, Vector3 o, float maxT) {
    if (std::isfinite(maxT)) return maxT;
    // The grid can raise this minimum but not lower it. A 200 by 200 grid seen from (50, 50) asks
    // for only 500, so the reach stays 1e5.
    float span = 1e5f;
    if (s.hasGrid) span = std::max(span, static_cast<float>(s.desc.width + s.desc.height) + std::fabs(o.x) + std::fabs(o.z));
    return span;
}

template <class CellTest, class EntryTest, class Visit>
void OverlapCandidates(PhysicsScene& s, const WorldShape& q, int mask, bool hitTriggers, CellTest&& cellTest,
                       EntryTest&& entryTest, Visit&& visit) {
    // For cells the visited collider can be null, since an unbound solid cell has none; each
    // caller decides whether that counts.
    s.ForCellsInRect(q.min.x, q.min.z, q.max.x, q.max.z, [&](int idx) {
        uint8_t st = s.cellState[static_cast<size_t>(idx)];
        if (!PhysicsScene::StateMatches(st, mask, hitTriggers)) return;
        if (!cellTest(s.CellColumn(idx))) return;
        visit(s.cellBound[static_cast<size_t>(idx)], true);
    });
    auto offer = [&](const PhysicsScene::Entry& e) {
        if (!EntryMatches(e, mask, hitTriggers)) return;
        // The rectangle search covers x and z only, so heights are compared here before the
        // costlier exact test.
        if (e.s.max.y < q.min.y || e.s.min.y > q.max.y) return;
        if (!entryTest(e)) return;
        visit(e.c, false);
    };
    if (!s.TakeLonePass()) {
        s.ForEntriesInRect(q.min.x, q.min.z, q.max.x, q.max.z, offer);
        return;
    }
    // The first overlap since the last change: one pass over the entries
    // costs less than building the hash. The margin keeps every exact contact in.
    constexpr float pad = 0.01f;
    // The padded rectangle only selects candidates; offer still applies the filters and the exact
    // test, so the margin adds no false overlaps.
    for (const PhysicsScene::Entry& e : s.entries)
        if (!(e.s.max.x < q.min.x - pad || e.s.min.x > q.max.x + pad || e.s.max.z < q.min.z - pad ||
              e.s.min.z > q.max.z + pad))
            offer(e);
}

void OverlapShapeInto(const WorldShape& q, int mask, QueryTriggerInteraction qt, std::vector<Collider*>& out) {
    auto& s = S();
    out.clear();
    OverlapCandidates(
        s, q, mask, HitTriggers(qt), [&](const geom::Column& c) { return ShapeOverlapsColumn(q, c); },
        [&](const PhysicsScene::Entry& e) { return ShapesOverlap(q, e.s); },
        [&](Collider* c, bool) {
            if (c) out.push_back(c);
        });
    // Cells and entries arrive in no useful order. Sorting by id makes the result repeatable and
    // puts duplicates side by side, which unique needs in order to remove them.
    std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

std::vector<Collider*> OverlapShape(const WorldShape& q, int mask, QueryTriggerInteraction qt) {
    std::vector<Collider*> out;
    OverlapShapeInto(q, mask, qt, out);
    return out;
}

// Unlike the overlap lists, a solid cell without a collider counts here. The callbacks cannot stop
// the iteration, so the flag makes the remaining calls return cheaply.
bool CheckShape(const WorldShape& q, int mask, QueryTriggerInteraction qt) {
    auto& s = S();
    bool any = false;
    bool hitTriggers = HitTriggers(qt);
    s.ForCellsInRect(q.min.x, q.min.z, q.max.x, q.max.z, [&](int idx) {
        if (any) return;
        if (PhysicsScene::StateMatches(s.cellState[static_cast<size_t>(idx)], mask, hitTriggers) &&
            ShapeOverlapsColumn(q, s.CellColumn(idx)))
            any = true;
    });
    if (any) return true;
    s.ForEntriesInRect(q.min.x, q.min.z, q.max.x, q.max.z, [&](const PhysicsScene::Entry& e) {
        if (!any && EntryMatches(e, mask, hitTriggers) && !(e.s.max.y < q.min.y || e.s.min.y > q.max.y) && ShapesOverlap(q, e.s))
            any = true;
    });
    return any;
}
}  // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    // A zero, infinite or NaN direction and a negative or NaN distance report a miss without
    // touching hit. A distance of 0 is allowed.
    if (!NormalizeDir(direction) || !(maxDistance >= 0)) return false;
    auto& s = S();
    bool hitTriggers = HitTriggers(q);
    float reach = FiniteReach(s, origin, maxDistance);
    NearestHit nearest{hit};
    WalkCells(s, origin, direction, reach, [&](int idx, float tEnter) {
        // Cells come in order of entry distance, so once one starts beyond the best hit no later
        // cell can be nearer. An equal distance goes on, because the tie is decided by index.
        if (nearest.found && tEnter > nearest.best.t) return false;
        if (!PhysicsScene::StateMatches(s.cellState[static_cast<size_t>(idx)], layerMask, hitTriggers)) return true;
        float t;
        Vector3 n;
        if (geom::RayColumn(s.CellColumn(idx), origin, direction, reach, t, n))
            nearest.Offer({t, idx}, [&] { return CellHit(s, idx, origin, direction, t, n); });
        return true;
    });
    // Sight lines against walls alone need no look at the loose colliders.
    if (!s.AnyEntryMatches(layerMask, hitTriggers)) return nearest.found;
    // Nothing behind the wall found so far can win. With a wall at 4 and a maxDistance of 50, only
    // entries around the first 4 units are tested.
    float limit = nearest.found ? nearest.best.t : reach;
    float x0, z0, x1, z1;
    SegmentRect(origin, direction, limit, 0, x0, z0, x1, z1);
    s.ForEntriesInRect(x0, z0, x1, z1, [&](const PhysicsScene::Entry& e) {
        if (!EntryMatches(e, layerMask, hitTriggers)) return;
        float t;
        Vector3 n;
        if (!RayEntry(e, origin, direction, limit, t, n)) return;
        nearest.Offer({t, kEntryOrderBase + e.id}, [&] { return EntryHit(e, origin, direction, t, n); });
    });
    return nearest.found;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    RaycastHit h;
    return Raycast(origin, direction, h, maxDistance, layerMask, q);
}

// Every hit counts, so the walk neither stops early nor shortens the reach for the colliders as
// Raycast does. Invalid input gives an empty list.
std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction q) {
    std::vector<std::pair<HitKey, RaycastHit>> hits;
    if (!NormalizeDir(direction) || !(maxDistance >= 0)) return {};
    auto& s = S();
    bool hitTriggers = HitTriggers(q);
    float reach = FiniteReach(s, origin, maxDistance);
    WalkCells(s, origin, direction, reach, [&](int idx, float) {
        if (!PhysicsScene::StateMatches(s.cellState[static_cast<size_t>(idx)], layerMask, hitTriggers)) return true;
        float t;
        Vector3 n;
        if (geom::RayColumn(s.CellColumn(idx), origin, direction, reach, t, n))
            hits.push_back({HitKey{t, idx}, CellHit(s, idx, origin, direction, t, n)});
        return true;
    });
    float x0, z0, x1, z1;
    SegmentRect(origin, direction, reach, 0, x0, z0, x1, z1);
    s.ForEntriesInRect(x0, z0, x1, z1, [&](const PhysicsScene::Entry& e) {
        if (!EntryMatches(e, layerMask, hitTriggers)) return;
        float t;
        Vector3 n;
        if (RayEntry(e, origin, direction, reach, t, n))
            hits.push_back({HitKey{t, kEntryOrderBase + e.id}, EntryHit(e, origin, direction, t, n)});
    });
    // Colliders were added after all cells, so the distances are mixed until this sort.
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<RaycastHit> out;
    out.reserve(hits.size());
    for (auto& h : hits) out.push_back(h.second);
    return out;
}

// The length is measured before Raycast normalizes d: from (0, 0, 0) to (3, 0, 4) the limit is 5.
// Coinciding points report a miss.
bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask, QueryTriggerInteraction q) {
    Vector3 d = end - start;
    float len = d.magnitude();
    if (len < 1e-12f) return false;
    return Raycast(start, d, hit, len, layerMask, q);
}

bool Physics::Linecast(Vector3 start, Vector3 end, int layerMask, QueryTriggerInteraction q) {
    RaycastHit h;
    return Linecast(start, end, h, layerMask, q);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction q) {
    if (!NormalizeDir(direction) || !(maxDistance >= 0) || !(radius >= 0)) return false;
    auto& s = S();
    bool hitTriggers = HitTriggers(q);
    float reach = FiniteReach(s, origin, maxDistance);
    NearestHit nearest{hit};
    float x0, z0, x1, z1;
    SegmentRect(origin, direction, reach, radius, x0, z0, x1, z1);
    // A wide sphere can touch cells its centre line never enters, so this tests the whole padded
    // rectangle instead of using WalkCells.
    s.ForCellsInRect(x0, z0, x1, z1, [&](int idx) {
        if (!PhysicsScene::StateMatches(s.cellState[static_cast<size_t>(idx)], layerMask, hitTriggers)) return;
        float t;
        Vector3 n;
        if (!geom::RayRoundedColumn(s.CellColumn(idx), radius, origin, direction, reach, t, n)) return;
        nearest.Offer({t, idx}, [&] {
            RaycastHit h = CellHit(s, idx, origin, direction, t, n);
            // CellHit gives the position of the sphere's centre; the contact point is one radius
            // back along the normal.
            h.point = origin + direction * t - n * radius;
            return h;
        });
    });
    float limit = nearest.found ? nearest.best.t : reach;
    SegmentRect(origin, direction, limit, radius, x0, z0, x1, z1);
    s.ForEntriesInRect(x0, z0, x1, z1, [&](const PhysicsScene::Entry& e) {
        if (!EntryMatches(e, layerMask, hitTriggers)) return;
        float t;
        Vector3 n;
        if (!SweepEntry(e, radius, origin, direction, limit, t, n)) return;
        nearest.Offer({t, kEntryOrderBase + e.id}, [&] { return EntryHit(e, origin, direction, t, n, radius); });
    });
    return nearest.found;
}

// A negative radius counts as its magnitude in the overlap and check forms, whereas SphereCast
// rejects it.
std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction q) {
    return OverlapShape(MakeSphereShape(center, std::fabs(radius)), layerMask, q);
}

size_t Physics::OverlapSphereNonAlloc(Vector3 center, float radius, std::vector<Collider*>& results, int layerMask,
                                      QueryTriggerInteraction q) {
    OverlapShapeInto(MakeSphereShape(center, std::fabs(radius)), layerMask, q, results);
    return results.size();
}

std::vector<Collider*> Physics::OverlapCapsule(Vector3 p0, Vector3 p1, float radius, int layerMask,
                                               QueryTriggerInteraction q) {
    return OverlapShape(MakeCapsuleShape(p0, p1, std::fabs(radius)), layerMask, q);
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask,
                                           QueryTriggerInteraction q) {
    return OverlapShape(MakeBoxShape(center, halfExtents, orientation), layerMask, q);
}

// Can be true where OverlapSphere with the same arguments returns an empty list, because unbound
// solid cells count.
bool Physics::CheckSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction q) {
    return CheckShape(MakeSphereShape(center, std::fabs(radius)), layerMask, q);
}

bool Physics::CheckCapsule(Vector3 p0, Vector3 p1, float radius, int layerMask, QueryTriggerInteraction q) {
    return CheckShape(MakeCapsuleShape(p0, p1, std::fabs(radius)), layerMask, q);
}

bool Physics::CheckBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask,
                       QueryTriggerInteraction q) {
    return CheckShape(MakeBoxShape(center, halfExtents, orientation), layerMask, q);
}

// Works from the collider's current state rather than the snapshot, so it needs no sync. A null
// collider returns the point itself.
Vector3 Physics::ClosestPoint(Vector3 point, const Collider* collider) {
    if (!collider) return point;
    auto& s = PhysicsScene::Get();
    if (collider->IsBoundToCell() && s.hasGrid) {
        // The cell answers for a bound collider.
        const int idx = collider->BoundCellIndex();
        // The cast turns a negative index into a huge one that fails the size test. Comparing the
        // collider guards against an index the grid no longer agrees with; its own shape then
        // answers below.
        if (static_cast<size_t>(idx) < s.cellBound.size() && s.cellBound[static_cast<size_t>(idx)] == collider) {
            geom::Column c = s.CellColumn(idx);
            // Unlimited after BindCellCollider, the box's bottom and top after
            // BindCellColliderAsBox.
            c.y0 = collider->cellBottom;
            c.y1 = collider->cellTop;
            return geom::ClosestPointColumn(c, point);
        }
    }
    return ClosestPointOnShape(collider->ComputeShape(), point);
}

void Physics::SyncTransforms() { PhysicsScene::Get().Sync(); }

// --- Grid ---

void Physics::SetStaticGrid(const StaticGridDesc& desc, const std::vector<uint8_t>& solidFlags) {
    auto& s = PhysicsScene::Get();
    // Must run before cellBound is overwritten, or the old colliders would keep indices that point
    // into the new grid.
    for (int idx : s.boundCells)
        if (Collider* c = s.cellBound[static_cast<size_t>(idx)]) c->boundCell = -1;
    s.boundCells.clear();
    // The old bindings are gone by now, so an invalid size removes the previous grid instead of
    // keeping it.
    if (desc.width <= 0 || desc.height <= 0) {
        Log::Error("Physics grid must have a positive size; no grid installed");
        ClearStaticGrid();
        return;
    }
    // Multiplied as size_t, since the product of two ints could overflow.
    size_t n = static_cast<size_t>(desc.width) * static_cast<size_t>(desc.height);
    if (solidFlags.size() != n) Log::Error("Physics grid solid flags do not match its size; missing cells are open");
    s.hasGrid = true;
    s.desc = desc;
    s.desc.defaultLayer = std::clamp(desc.defaultLayer, 0, 31);
    s.solid.assign(n, 0);
    // Any non-zero flag becomes 1; surplus flags are ignored.
    for (size_t i = 0; i < n && i < solidFlags.size(); ++i) s.solid[i] = solidFlags[i] ? 1 : 0;
    s.cellLayer.assign(n, static_cast<uint8_t>(s.desc.defaultLayer));
    s.cellBound.assign(n, nullptr);
    s.cellState.assign(n, 0xFF);
    // Runs once all per-cell arrays have n elements and their new values.
    for (size_t i = 0; i < n; ++i) s.RefreshCell(static_cast<int>(i));
    s.MarkDirty();
}

void Physics::ClearStaticGrid() {
    auto& s = PhysicsScene::Get();
    // Reads cellBound, so it has to come before the arrays are cleared. The colliders live on,
    // unbound.
    for (int idx : s.boundCells)
        if (Collider* c = s.cellBound[static_cast<size_t>(idx)]) c->boundCell = -1;
    s.boundCells.clear();
    s.hasGrid = false;
    s.desc = {};
    s.solid.clear();
    s.cellLayer.clear();
    s.cellBound.clear();
    s.cellState.clear();
    s.MarkDirty();
}

bool Physics::HasStaticGrid() { return PhysicsScene::Get().hasGrid; }
// Refers to the scene's own description, so its values change when a grid is installed or cleared.
const StaticGridDesc& Physics::Grid() { return PhysicsScene::Get().desc; }

namespace {
// Shared check of the editing functions, which stop on -1. With width 10, cell (3, 2) gives 23.
// Read-only lookups do their own test so that asking outside the grid logs nothing.
int CellIndex(int x, int y, const char* what) {
    auto& s = PhysicsScene::Get();
    if (!s.hasGrid || x < 0 || y < 0 || x >= s.desc.width || y >= s.desc.height) {
        Log::Warning(std::string(what) + " ignored: cell (" + std::to_string(x) + ", " + std::to_string(y) +
                     ") is outside the physics grid");
        return -1;
    }
    return x + y * s.desc.width;
}
}  // namespace

void Physics::SetCellSolid(int x, int y, bool value) {
    int idx = CellIndex(x, y, "Setting a cell solid");
    if (idx < 0) return;
    auto& s = PhysicsScene::Get();
    s.solid[static_cast<size_t>(idx)] = value ? 1 : 0;
    s.RefreshCell(idx);
}

// Outside the grid, or without one, a cell counts as open.
bool Physics::IsCellSolid(int x, int y) {
    auto& s = PhysicsScene::Get();
    if (!s.hasGrid || x < 0 || y < 0 || x >= s.desc.width || y >= s.desc.height) return false;
    return s.solid[static_cast<size_t>(x + y * s.desc.width)] != 0;
}

void Physics::SetCellLayer(int x, int y, int layer) {
    int idx = CellIndex(x, y, "Setting a cell layer");
    if (idx < 0) return;
    auto& s = PhysicsScene::Get();
    // Clamped to the 32 mask bits: 40 becomes 31 and -1 becomes 0.
    s.cellLayer[static_cast<size_t>(idx)] = static_cast<uint8_t>(std::clamp(layer, 0, 31));
    s.RefreshCell(idx);
}

void Physics::BindCellCollider(int x, int y, Collider* collider) {
    int idx = CellIndex(x, y, "Binding a collider to a cell");
    if (idx < 0) return;
    auto& s = PhysicsScene::Get();
    size_t i = static_cast<size_t>(idx);
    // The present owner is released first. If it is the same collider, its boundCell is now -1, so
    // the move step below is skipped and it is simply bound again.
    if (Collider* old = s.cellBound[i]) {
        old->boundCell = -1;
        s.boundCells.erase(std::remove(s.boundCells.begin(), s.boundCells.end(), idx), s.boundCells.end());
    }
    s.cellBound[i] = nullptr;
    if (collider) {
        // The collider leaves its earlier cell, which keeps it bound to one cell at most. That
        // cell is refreshed because it no longer answers for the collider.
        if (collider->boundCell >= 0) {
            size_t prev = static_cast<size_t>(collider->boundCell);
            if (prev < s.cellBound.size() && s.cellBound[prev] == collider) {
                s.cellBound[prev] = nullptr;
                s.boundCells.erase(std::remove(s.boundCells.begin(), s.boundCells.end(), collider->boundCell), s.boundCells.end());
                s.RefreshCell(collider->boundCell);
            }
        }
        s.cellBound[i] = collider;
        collider->boundCell = idx;
        // Resets heights left from an earlier box binding; BindCellColliderAsBox sets its own
        // after this call.
        collider->cellBottom = -Infinity;
        collider->cellTop = Infinity;
        s.boundCells.push_back(idx);
    }
    s.RefreshCell(idx);
    s.MarkDirty();
}

bool Physics::BindCellColliderAsBox(int x, int y, Collider* collider) {
    int idx = CellIndex(x, y, "Binding a box to a cell");
    if (idx < 0 || !collider) return false;
    const WorldShape shape = collider->ComputeShape();
    const geom::Column cell = PhysicsScene::Get().CellColumn(idx);
    constexpr float kFit = 1e-4f;
    auto near = [](float a, float b) { return std::fabs(a - b) <= kFit; };
    // With cellZero at the origin, cell (3, 2) needs bounds of 2.5 to 3.5 in x and 1.5 to 2.5 in
    // z. The last test also rejects NaN heights.
    if (shape.kind != WorldShape::Kind::Box || !near(shape.min.x, cell.x0) || !near(shape.max.x, cell.x1) ||
        !near(shape.min.z, cell.z0) || !near(shape.max.z, cell.z1) || !(shape.min.y <= shape.max.y))
        return false;
    // The box's own axes must be the cell's, or its corners would stick out.
    for (const Vector3& a : shape.box.ax)
        if (!(std::fabs(a.y) <= kFit && (std::fabs(a.x) <= kFit || std::fabs(a.z) <= kFit)) &&
            !(std::fabs(a.y) >= 1 - kFit))
            return false;
    BindCellCollider(x, y, collider);
    collider->shapeCache.reset();  // the cell answers now
    // Has to follow BindCellCollider, which sets unlimited heights; the cell is then refreshed
    // again with the final ones.
    collider->cellBottom = shape.min.y;
    collider->cellTop = shape.max.y;
    PhysicsScene::Get().RefreshCell(idx);
    return true;
}

void Physics::UnbindCollider(Collider* collider) {
    if (!collider || !collider->IsBoundToCell()) return;
    auto& s = PhysicsScene::Get();
    const int idx = collider->BoundCellIndex();
    // The cell is emptied only if it still names this collider, so another collider's binding is
    // never removed. boundCell is reset either way.
    if (s.hasGrid && static_cast<size_t>(idx) < s.cellBound.size() && s.cellBound[static_cast<size_t>(idx)] == collider)
        BindCellCollider(idx % s.desc.width, idx / s.desc.width, nullptr);
    collider->boundCell = -1;
}

Collider* Physics::CellCollider(int x, int y) {
    auto& s = PhysicsScene::Get();
    if (!s.hasGrid || x < 0 || y < 0 || x >= s.desc.width || y >= s.desc.height) return nullptr;
    return s.cellBound[static_cast<size_t>(x + y * s.desc.width)];
}

// The half unit is there because cells are centred on whole steps: with cellZero.x 0, x 2.6 falls
// in cell 3. Floor keeps points below the grid negative, so x -0.6 gives -1, where a plain cast
// would give 0.
Vector2Int Physics::WorldToCell(Vector3 p) {
    auto& s = PhysicsScene::Get();
    return {static_cast<int>(std::floor(p.x - s.desc.cellZero.x + 0.5f)),
            static_cast<int>(std::floor(p.z - s.desc.cellZero.z + 0.5f))};
}

// Grid y runs along world z, and the height is that of cellZero. The cell is not checked against
// the grid's size.
Vector3 Physics::CellCenter(int x, int y) {
    auto& s = PhysicsScene::Get();
    return {s.desc.cellZero.x + static_cast<float>(x), s.desc.cellZero.y, s.desc.cellZero.z + static_cast<float>(y)};
}

}  // namespace engine
