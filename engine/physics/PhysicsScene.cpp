/*
 * Holds the registry of colliders and bodies, turns the live colliders into a snapshot of entries
 * sorted by id, and simulates each fixed step against it. Registering, unregistering or moving
 * things only sets a dirty flag; the next EnsureSynced runs Sync, and the spatial hash waits
 * longer still, until a rectangle walk asks for it. In a fixed step, bodies slide through
 * SlideMove and report new collisions, after which TriggerPass compares the overlapping pairs with
 * those of the step before. Colliders bound to a grid cell answer through that cell's state byte
 * and never become entries.
 */
#include "engine/physics/PhysicsScene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
// Added to each push so the capsule ends slightly clear of the surface; without it rounding could
// let the next round find the same contact again.
constexpr float kSkin = 1e-3f;

void EnsureSystem() {
    World::Get().System<PhysicsSystem>();
}
}  // namespace

PhysicsScene& PhysicsScene::Get() {
    // Never destroyed: colliders may outlive static destruction order.
    static PhysicsScene* scene = new PhysicsScene();
    return *scene;
}

// Clears the marks that colliders and bodies carry themselves before the lists are dropped. A
// stale slot or registered flag would make a later Register or RegisterBody return early, leaving
// the object out of the new scene.
void PhysicsScene::Reset() {
    for (Collider* c : colliders) c->slot = -1;
    for (int idx : boundCells)
        if (cellBound[static_cast<size_t>(idx)]) cellBound[static_cast<size_t>(idx)]->boundCell = -1;
    for (Rigidbody* b : bodies) b->registered = false;
    *this = PhysicsScene();
}

QUELMIRE_STATIC_RESET(PhysicsScene) {
    PhysicsScene::Get().Reset();
    // A static of Physics, so replacing the scene's contents does not restore it.
    Physics::queriesHitTriggers = true;
}

// The slot is both the index in colliders and the sign of membership, so a second call does
// nothing. Appending breaks the id order, which the next Sync restores.
void PhysicsScene::Register(Collider* c) {
    if (c->slot >= 0) return;
    c->slot = static_cast<int>(colliders.size());
    colliders.push_back(c);
    dirty = orderDirty = true;
    // Makes Sync look up every entry's body again. Comparing pointers alone would not do, since a
    // new collider can be allocated at the address of a deleted one.
    ++registryVersion;
    EnsureSystem();
}

void PhysicsScene::Forget(Collider* c) {
    // The stored cell index counts only if it is in range and that cell points back at this
    // collider.
    if (c->boundCell >= 0 && static_cast<size_t>(c->boundCell) < cellBound.size() &&
        cellBound[static_cast<size_t>(c->boundCell)] == c) {
        // A destroyed collider leaves its cell, which keeps its solid flag.
        int idx = c->boundCell;
        cellBound[static_cast<size_t>(idx)] = nullptr;
        boundCells.erase(std::remove(boundCells.begin(), boundCells.end(), idx), boundCells.end());
        // Must follow the clearing of cellBound: with no bound collider the cell falls back to its
        // own layer and loses the height and trigger bits.
        RefreshCell(idx);
    }
    c->boundCell = -1;
    Unregister(c);
}

// Removes in constant time by moving the last collider into the gap: with slots 0 to 4, removing
// slot 1 puts the collider from 4 into 1 and updates its slot. When the removed collider is itself
// the last one, its slot is rewritten here too, so it may be set to -1 only afterwards.
void PhysicsScene::Unregister(Collider* c) {
    if (c->slot < 0) {
        dirty = true;
        return;
    }
    size_t i = static_cast<size_t>(c->slot);
    if (i < colliders.size() && colliders[i] == c) {
        colliders[i] = colliders.back();
        colliders[i]->slot = static_cast<int>(i);
        colliders.pop_back();
    }
    c->slot = -1;
    dirty = orderDirty = true;
    ++registryVersion;
}

void PhysicsScene::RegisterBody(Rigidbody* b) {
    if (b->registered) return;
    b->registered = true;
    bodies.push_back(b);
    EnsureSystem();
}

void PhysicsScene::UnregisterBody(Rigidbody* b) {
    if (!b->registered) return;
    b->registered = false;
    bodies.erase(std::remove(bodies.begin(), bodies.end(), b), bodies.end());
}

// Recomputes the byte that queries read in place of the collider. It stays 0xFF for a cell that is
// not solid or whose bound collider is unregistered or not live. A trigger on layer 3 with a
// height gives 0x03 | 0x40 | 0x80 = 0xC3. Bit 5 is never set, so even layer 31 with both flags
// gives 0xDF and cannot be mistaken for 0xFF.
void PhysicsScene::RefreshCell(int idx) {
    size_t i = static_cast<size_t>(idx);
    uint8_t state = 0xFF;
    if (solid[i]) {
        Collider* c = cellBound[i];
        if (!c) {
            state = static_cast<uint8_t>(cellLayer[i] & 0x1F);
        } else if (c->slot >= 0 && c->IsLive()) {
            // One finite limit is enough to count as a height; the other side may stay open.
            const bool height = c->cellBottom > -Physics::Infinity || c->cellTop < Physics::Infinity;
            state = static_cast<uint8_t>((c->layer() & 0x1F) | (height ? 0x40 : 0) | (c->isTrigger ? 0x80 : 0));
        }
    }
    cellState[i] = state;
}

void PhysicsScene::Sync() {
    dirty = false;
    for (int idx : boundCells) RefreshCell(idx);
    // Stable order whatever the registration history: the registry is kept
    // sorted by id, so the snapshot comes out sorted.
    if (orderDirty) {
        std::sort(colliders.begin(), colliders.end(),
                  [](const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
        // Sorting moved the colliders, and Unregister finds them by slot, so the slots have to be
        // renumbered at once.
        for (size_t i = 0; i < colliders.size(); ++i) colliders[i]->slot = static_cast<int>(i);
        orderDirty = false;
    }
    // Entries are rewritten in place: mostly the same colliders as last time,
    // so only their shapes and flags change. Whether a collider has a body is
    // asked again only when colliders joined or left or the hierarchy changed
    // (with neither, an entry's collider is the very one it held).
    solidEntryLayers = triggerEntryLayers = 0;
    const uint64_t version = World::Get().StructureVersion();
    const bool sameHierarchy = version == entriesVersion && registryVersion == entriesRegistry;
    size_t n = 0;
    for (Collider* c : colliders) {
        if (c->boundCell >= 0 || !c->IsLive()) continue;
        if (n == entries.size()) entries.emplace_back();
        Entry& e = entries[n++];
        // Has to be read before e.c is overwritten. When it holds, e.moves from the last snapshot
        // is kept and the body lookup is skipped.
        const bool same = sameHierarchy && e.c == c;
        e.c = c;
        e.s = c->Shape();
        e.id = c->GetInstanceID();
        e.layer = static_cast<uint8_t>(c->layer() & 0x1F);
        e.trigger = c->isTrigger;
        // Loose triggers look for contacts themselves, so a trigger needs no
        // body to meet static colliders; bound cells only meet movers.
        if (!same) e.moves = c->IsController() || c->AttachedRigidbodyAt(version) != nullptr;
        // A trigger counts as a mover even without a body, which makes TriggerPass start a search
        // from it.
        e.mover = e.trigger || e.moves;
        (e.trigger ? triggerEntryLayers : solidEntryLayers) |= 1u << e.layer;
    }
    // Cuts off entries left over from a larger earlier snapshot.
    entries.resize(n);
    entriesVersion = version;
    entriesRegistry = registryVersion;
    // Buckets hold positions in entries, so any rewrite puts them in doubt. BuildHash decides
    // later whether the old hash still fits.
    hashStale = true;
    lonePassTaken = false;
}

// Divides the x-z area into square buckets and lists each entry's index under every bucket its
// bounds touch. The items of bucket b lie in bucketItems from bucketStart[b] up to, but not
// including, bucketStart[b + 1]. Entries that are too wide or wholly outside go to separate lists,
// and nothing is rebuilt when the placement is unchanged.
void PhysicsScene::BuildHash() {
    constexpr int kMaxSide = 256;
    constexpr int kMaxSpan = 8;
    float x0, z0, x1, z1;
    if (hasGrid) {
        // Cells are centred on whole steps from cellZero. With cellZero.x 0 and width 10 they
        // cover -0.5 to 9.5, and the hash covers -4.5 to 14.5, leaving a margin for objects just
        // off the grid. A fixed area also keeps the buckets in place while objects move.
        x0 = desc.cellZero.x - 4.5f;
        z0 = desc.cellZero.z - 4.5f;
        x1 = desc.cellZero.x + static_cast<float>(desc.width) + 4.5f;
        z1 = desc.cellZero.z + static_cast<float>(desc.height) + 4.5f;
    } else if (!entries.empty()) {
        x0 = z0 = Physics::Infinity;
        x1 = z1 = -Physics::Infinity;
        for (auto& e : entries) {
            x0 = std::min(x0, e.s.min.x);
            z0 = std::min(z0, e.s.min.z);
            x1 = std::max(x1, e.s.max.x);
            z1 = std::max(z1, e.s.max.z);
        }
    } else {
        // Nothing to index and no grid to take an area from: a width of 0 tells ForEntriesInRect
        // to stop before it touches a bucket.
        bigItems.clear();
        farItems.clear();
        bucketItems.clear();
        stamps.clear();
        stamp = 0;
        hashSpans.clear();
        hashIds.clear();
        hashW = hashH = 0;
        bucketStart.assign(1, 0u);
        return;
    }
    // Buckets are 2 units wide unless that would need more than about 256 along a side: an area
    // 1024 wide gets buckets of 4.
    float size = std::max({2.0f, (x1 - x0) / kMaxSide, (z1 - z0) / kMaxSide});
    if (!std::isfinite(size)) size = 2;
    const int w = std::clamp(static_cast<int>(std::ceil((x1 - x0) / size)) + 1, 1, kMaxSide + 1);
    const int h = std::clamp(static_cast<int>(std::ceil((z1 - z0) / size)) + 1, 1, kMaxSide + 1);
    // Each entry's buckets; those outside the hash are marked (x0 -1: big, -2: far).
    std::vector<HashSpan>& spans = spanScratch;
    spans.resize(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& s = entries[i].s;
        float fx0 = std::floor((s.min.x - x0) / size), fz0 = std::floor((s.min.z - z0) / size);
        float fx1 = std::floor((s.max.x - x0) / size), fz1 = std::floor((s.max.z - z0) / size);
        // An entry may cover at most 8 buckets per axis, which bounds the work of filing it. The
        // tests run on floats ahead of the integer casts; a NaN fails both this test and the one
        // for far, so the entry lands in the big list, which every walk visits.
        bool inside = fx0 >= 0 && fz0 >= 0 && fx1 < static_cast<float>(w) && fz1 < static_cast<float>(h) &&
                      fx1 - fx0 < kMaxSpan && fz1 - fz0 < kMaxSpan;
        if (!inside) {
            bool far = fx1 < 0 || fz1 < 0 || fx0 >= static_cast<float>(w) || fz0 >= static_cast<float>(h);
            spans[i] = {far ? -2 : -1, 0, 0, 0};
            continue;
        }
        spans[i] = {static_cast<int>(fx0), static_cast<int>(fz0), static_cast<int>(fx1), static_cast<int>(fz1)};
    }
    // The same entries in the same buckets: the hash stands as it was.
    bool same = size == bucketSize && x0 == hashX0 && z0 == hashZ0 && w == hashW && h == hashH &&
                hashIds.size() == entries.size() && spans == hashSpans;
    // Equal spans do not show that the same entry sits at each index, so ids are compared as well.
    // An object that moves without leaving its buckets passes, and costs no rebuild.
    for (size_t i = 0; same && i < entries.size(); ++i) same = hashIds[i] == entries[i].id;
    if (same) return;

    bucketSize = size;
    hashX0 = x0;
    hashZ0 = z0;
    hashW = w;
    hashH = h;
    bigItems.clear();
    farItems.clear();
    // One stamp per entry, all zero; a walk raises the counter first, so its value never matches
    // an unvisited entry.
    stamps.assign(entries.size(), 0u);
    stamp = 0;
    size_t nb = static_cast<size_t>(hashW) * static_cast<size_t>(hashH);
    bucketStart.assign(nb + 1, 0u);
    for (size_t i = 0; i < entries.size(); ++i) {
        const HashSpan& sp = spans[i];
        if (sp.x0 < 0) {
            (sp.x0 == -2 ? farItems : bigItems).push_back(static_cast<uint32_t>(i));
            continue;
        }
        for (int z = sp.z0; z <= sp.z1; ++z)
            for (int x = sp.x0; x <= sp.x1; ++x) ++bucketStart[static_cast<size_t>(x + z * hashW) + 1];
    }
    // Counts were stored one place up, so a running sum turns them into start positions. Counts of
    // 2, 0, 3 are held as 0, 2, 0, 3 and become 0, 2, 2, 5: bucket 2 owns items 2 to 4, and the
    // last value is the total.
    for (size_t b = 0; b < nb; ++b) bucketStart[b + 1] += bucketStart[b];
    bucketItems.assign(bucketStart[nb], 0u);
    std::vector<uint32_t>& fill = hashFill;
    // A write position per bucket, copied because bucketStart itself must keep the starts for
    // later walks.
    fill.assign(bucketStart.begin(), bucketStart.end() - 1);
    for (size_t i = 0; i < entries.size(); ++i) {
        const HashSpan& sp = spans[i];
        if (sp.x0 < 0) continue;
        for (int z = sp.z0; z <= sp.z1; ++z)
            for (int x = sp.x0; x <= sp.x1; ++x)
                bucketItems[fill[static_cast<size_t>(x + z * hashW)]++] = static_cast<uint32_t>(i);
    }
    // Keeps these spans for the next comparison and hands the old buffer back as scratch space.
    hashSpans.swap(spans);
    hashIds.resize(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) hashIds[i] = entries[i].id;
}

namespace {
// 1: this side asks for the contact, -1: refuses it, 0: no say.
int SideDecision(const Collider* c, int otherLayer) {
    if (!c) return 0;
    int32_t inc = c->includeLayers.value, exc = c->excludeLayers.value;
    // The body's layer masks add to the collider's own.
    if (Rigidbody* rb = c->attachedRigidbody()) {
        inc |= rb->includeLayers.value;
        exc |= rb->excludeLayers.value;
    }
    uint32_t bit = 1u << (otherLayer & 31);
    // Include is tested first, so a layer named in both masks is asked for.
    if (static_cast<uint32_t>(inc) & bit) return 1;
    if (static_cast<uint32_t>(exc) & bit) return -1;
    return 0;
}
}  // namespace

// Each side judges the other's layer. A refusal from either wins over a request, and a request
// wins over the layer matrix: if a includes b's layer while b excludes a's, the answer is false.
bool PhysicsScene::Allowed(const Collider* a, int layerA, const Collider* b, int layerB) {
    int da = SideDecision(a, layerB), db = SideDecision(b, layerA);
    if (da < 0 || db < 0) return false;
    if (da > 0 || db > 0) return true;
    return !LayerCollision::IsIgnored(layerA, layerB);
}

bool Physics::ContactsAllowed(const Collider* a, const Collider* b) {
    // Two real colliders are required here, whereas Allowed takes null for a bare cell.
    if (!a || !b) return false;
    return PhysicsScene::Allowed(a, a->layer(), b, b->layer());
}

// Advances the capsule in short steps, pushes it sideways out of whatever it overlaps after each
// one, and returns the displacement achieved. Pushes have no vertical part. Contacts are appended
// to the caller's list, at most one per collider or bare cell.
Vector3 PhysicsScene::SlideMove(const Proxy& start, Vector3 motion, const Collider* self, const GameObject* selfObject,
                                const Rigidbody* selfBody, std::vector<SlideContact>& contacts) {
    EnsureSynced();
    int selfLayer = selfObject ? selfObject->layer : 0;
    float r = start.r;
    // Gather the solids near the whole sweep once.
    struct Solid {
        bool isCell;
        int cell;
        geom::Column col;
        const Entry* entry;
        Collider* collider;
        // A cell with a height pushes as its box.
        bool boxed = false;
        WorldShape box{};
    };
    std::vector<Solid> solids;
    Vector3 end = start.c + motion;
    // The extra 0.1 also gathers solids just beside the straight path, where a push may carry the
    // capsule.
    float pad = r + 0.1f;
    float x0 = std::min(start.c.x, end.x) - pad, x1 = std::max(start.c.x, end.x) + pad;
    float z0 = std::min(start.c.z, end.z) - pad, z1 = std::max(start.c.z, end.z) + pad;
    float y0 = std::min(start.c.y, end.y) - start.halfSegment - r, y1 = std::max(start.c.y, end.y) + start.halfSegment + r;
    ForCellsInRect(x0, z0, x1, z1, [&](int idx) {
        uint8_t st = cellState[static_cast<size_t>(idx)];
        // Triggers and cells that answer nothing do not block.
        if (st == 0xFF || (st & 0x80)) return;
        Collider* bound = cellBound[static_cast<size_t>(idx)];
        if (bound == self) return;
        if (!Allowed(self, selfLayer, bound, st & 0x1F)) return;
        Solid cell{true, idx, CellColumn(idx), nullptr, bound, false, {}};
        // A column without height is endless in y and needs no vertical test. One with a height is
        // dropped when the sweep passes above or below it, and otherwise handled as a box.
        if (cell.col.HasHeight()) {
            if (cell.col.y1 < y0 || cell.col.y0 > y1) return;
            const geom::Obb b = geom::ColumnBox(cell.col);
            cell.boxed = true;
            cell.box = MakeBoxShape(b.c, b.h, Quaternion{});
        }
        solids.push_back(cell);
    });
    ForEntriesInRect(x0, z0, x1, z1, [&](const Entry& e) {
        if (e.trigger || e.c == self) return;
        if (e.s.max.y < y0 || e.s.min.y > y1) return;
        GameObject* go = e.c->gameObject();
        // The mover's own object and the other colliders under its body are skipped, or it would
        // be pushed out of itself.
        if (go == selfObject) return;
        if (selfBody && e.c->attachedRigidbody() == selfBody) return;
        if (!Allowed(self, selfLayer, e.c, e.layer)) return;
        solids.push_back({false, -1, {}, &e, e.c, false, {}});
    });

    auto recordContact = [&](const Solid& s, Vector3 point, Vector3 normal) {
        // The first contact with a solid is the one kept. Bare cells all have a null collider, so
        // their index tells them apart.
        for (auto& c : contacts)
            if (c.collider == s.collider && c.isCell == s.isCell && (!s.isCell || c.cell == s.cell)) return;
        contacts.push_back({s.collider, s.isCell, s.cell, point, normal});
    };
    // Horizontal push that takes the capsule out of one solid; false when clear.
    auto push = [&](const Solid& s, Vector3 c, Vector3& n, float& depth, Vector3& point) {
        // An endless column reduces to a circle against a rectangle in x-z. With r 0.5 and the
        // centre 0.3 from a face, depth is 0.2.
        if (s.isCell && !s.boxed) {
            const auto& col = s.col;
            Vector3 q = geom::ClosestPointColumn(col, c);
            float dx = c.x - q.x, dz = c.z - q.z;
            float d2 = dx * dx + dz * dz;
            if (d2 >= r * r) return false;
            if (d2 > 1e-12f) {
                float d = std::sqrt(d2);
                n = {dx / d, 0, dz / d};
                depth = r - d;
            } else {
                // The centre is inside the column, so there is no direction to normalise and the
                // nearest face is taken. For a column from 0 to 1 on both axes and a centre at
                // (0.2, 0.5), that is the -x face at 0.2; with r 0.5 the depth is 0.7, which
                // brings the centre to -0.5.
                float faces[4] = {c.x - col.x0, col.x1 - c.x, c.z - col.z0, col.z1 - c.z};
                int best = static_cast<int>(std::min_element(faces, faces + 4) - faces);
                const Vector3 normals[4] = {{-1, 0, 0}, {1, 0, 0}, {0, 0, -1}, {0, 0, 1}};
                n = normals[best];
                depth = faces[best] + r;
            }
            point = {q.x, c.y, q.z};
            return true;
        }
        const WorldShape& sh = s.boxed ? s.box : s.entry->s;
        Vector3 a = c - Vector3{0, start.halfSegment, 0}, b = c + Vector3{0, start.halfSegment, 0};
        Vector3 onSelf, onOther;
        if (sh.kind == WorldShape::Kind::Box) {
            float d2 = geom::SqrDistSegmentObb(a, b, sh.box, &onSelf);
            if (d2 >= r * r) return false;
            onOther = geom::ClosestPointObb(sh.box, onSelf);
            Vector3 d = onSelf - onOther;
            if (d2 <= 1e-12f) {
                // Centre inside the box: leave through the nearest side face.
                float lx = Vector3::Dot(onSelf - sh.box.c, sh.box.ax[0]);
                float lz = Vector3::Dot(onSelf - sh.box.c, sh.box.ax[2]);
                float px = sh.box.h.x - std::fabs(lx), pz = sh.box.h.z - std::fabs(lz);
                Vector3 dir = px < pz ? sh.box.ax[0] * (lx < 0 ? -1.0f : 1.0f) : sh.box.ax[2] * (lz < 0 ? -1.0f : 1.0f);
                dir.y = 0;
                // A tilted axis may have almost no horizontal part left; such a box is reported as
                // clear.
                if (dir.sqrMagnitude() < 1e-8f) return false;
                n = dir.normalized();
                depth = std::min(px, pz) + r;
                point = onOther;
                return true;
            }
            float dist = std::sqrt(d2);
            d.y = 0;
            // The distance is measured in 3D but the push is flat: a box directly above or below
            // gives no horizontal direction and counts as clear.
            if (d.sqrMagnitude() < 1e-12f) return false;
            n = d.normalized();
            depth = r - dist;
            point = onOther;
            return true;
        }
        // Other shapes are a segment with a radius, so they touch when the two axes come closer
        // than the sum of the radii: with 0.5 and 0.3, axes 0.6 apart give a depth of 0.2.
        Vector3 axisPoint;
        geom::ClosestSegmentSegment(a, b, sh.a, sh.b, onSelf, axisPoint);
        Vector3 d = onSelf - axisPoint;
        float reach = r + sh.radius;
        float dist = d.magnitude();
        if (dist >= reach) return false;
        point = dist > 1e-6f ? axisPoint + d * (sh.radius / dist) : axisPoint;
        d.y = 0;
        if (d.sqrMagnitude() < 1e-12f) return false;
        n = d.normalized();
        depth = reach - dist;
        return true;
    };

    Vector3 pos = start.c;
    float len = motion.magnitude();
    // Steps of at most half the radius keep the capsule from jumping over thin solids. With r 0.4
    // and a motion of 0.9 there are 5 steps of 0.18. At least one step runs, so an overlap is
    // resolved even without motion; past the cap of 256 the steps grow longer instead.
    float maxStep = std::max(0.02f, r * 0.5f);
    int steps = std::clamp(static_cast<int>(std::ceil(len / maxStep)), 1, 256);
    Vector3 step = motion / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        Vector3 cand = pos + step;
        bool clear = false;
        // Leaving one solid can lead into another, so rounds repeat until one finds no overlap,
        // six at the most.
        for (int iter = 0; iter < 6; ++iter) {
            bool any = false;
            for (const Solid& s : solids) {
                Vector3 n, point;
                float depth;
                if (push(s, cand, n, depth, point)) {
                    cand += n * (depth + kSkin);
                    recordContact(s, point, n);
                    any = true;
                }
            }
            if (!any) {
                clear = true;
                break;
            }
        }
        if (!clear) cand = pos;  // squeezed: stay where it was safe
        pos = cand;
    }
    return pos - start.c;
}

// Updates velocity first and then moves by the new velocity. Each body is handled completely,
// callbacks included, before the next one.
void PhysicsScene::Step(float dt) {
    if (dt <= 0) return;
    EnsureSynced();
    // Copied because collision callbacks run inside the loop and may add or remove bodies. One
    // added now waits for the next step.
    std::vector<Rigidbody*> snapshot = bodies;
    bool moved = false;
    for (Rigidbody* rb : snapshot) {
        if (!rb->registered || rb->isKinematic || !rb->isActiveAndEnabled()) {
            // Dropped, so that it does not build up and act all at once when the body becomes
            // dynamic or active again.
            rb->pendingAcceleration = {};
            continue;
        }
        rb->velocity += rb->pendingAcceleration * dt;
        rb->pendingAcceleration = {};
        if (rb->useGravity) rb->velocity += Vector3{0, -9.81f, 0} * dt;
        // Dividing keeps the factor between 0 and 1 however large the step, so damping cannot
        // reverse the velocity. Damping 5 with dt 0.02 gives 1 / 1.1, about 0.91. Negative damping
        // counts as 0.
        rb->velocity *= 1.0f / (1.0f + dt * std::max(0.0f, rb->linearDamping));
        Vector3 motion = rb->velocity * dt;
        // Under about 1e-7 units the body is treated as resting: it does not move, and its
        // touching list stays as it was.
        if (motion.sqrMagnitude() < 1e-14f) continue;
        // The body's first solid collider shapes it, as an upright capsule.
        Collider* body = nullptr;
        for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>())
            if (!c->isTrigger && c->IsLive() && c->attachedRigidbody() == rb) {
                body = c;
                break;
            }
        Transform* t = rb->transform();
        // With no solid collider there is nothing to collide, so the full motion is applied.
        if (!body) {
            t->SetPosition(t->position() + motion);
            moved = true;
            continue;
        }
        WorldShape s = body->ComputeShape();
        Proxy p;
        p.c = (s.min + s.max) * 0.5f;
        float ex = (s.max.x - s.min.x) * 0.5f, ez = (s.max.z - s.min.z) * 0.5f, ey = (s.max.y - s.min.y) * 0.5f;
        bool upright = s.kind == WorldShape::Kind::Sphere ||
                       (s.kind == WorldShape::Kind::Capsule && std::fabs(s.a.x - s.b.x) < 1e-4f && std::fabs(s.a.z - s.b.z) < 1e-4f);
        // Other shapes take the larger horizontal half extent as radius. A box with half extents
        // 0.3, 1, 0.5 becomes a capsule with r 0.5 and halfSegment 0.5; a box flatter than its
        // radius becomes a sphere.
        p.r = std::max(0.01f, upright ? s.radius : std::max(ex, ez));
        p.halfSegment = std::max(0.0f, ey - p.r);
        std::vector<SlideContact> contacts;
        Vector3 done = SlideMove(p, motion, body, rb->gameObject(), rb, contacts);
        t->SetPosition(t->position() + done);
        moved = true;
        std::vector<int64_t> touching;
        std::vector<Collision> began;
        // Callbacks receive the velocity from before the contacts altered it.
        Vector3 before = rb->velocity;
        for (auto& c : contacts) {
            // Removes only the part heading into the surface: velocity (3, 0, 1) against normal
            // (-1, 0, 0) gives -3 and leaves (0, 0, 1). It runs before the duplicate check because
            // bare cells share one key but may have different normals.
            float into = Vector3::Dot(rb->velocity, c.normal);
            if (into < 0) rb->velocity -= c.normal * into;
            // Bare cells count as one static body, the cave.
            int64_t key = c.collider ? c.collider->GetInstanceID() : -1;
            if (std::find(touching.begin(), touching.end(), key) != touching.end()) continue;
            touching.push_back(key);
            if (std::find(rb->touching.begin(), rb->touching.end(), key) == rb->touching.end())
                began.push_back({c.collider, c.point, c.normal, before});
        }
        // Replaces the whole list, so a contact that ends and later returns is reported again.
        rb->touching = std::move(touching);
        // Only contacts that began this step are reported, to both sides.
        Handle<Rigidbody> self(rb);
        for (auto& col : began) {
            Handle<Collider> other(col.collider);
            for (Behaviour* b : rb->gameObject()->GetComponents<Behaviour>())
                if (self && b->isActiveAndEnabled()) b->OnCollisionEnter(col);
            // A bare cell has no collider, hence nobody to notify on that side.
            if (!other || !self) continue;
            Collision back{body, col.point, -col.normal, -before};
            for (Behaviour* b : other->gameObject()->GetComponents<Behaviour>())
                if (b->isActiveAndEnabled()) b->OnCollisionEnter(back);
        }
        // The next body's SlideMove resyncs because of this flag and meets this body at its new
        // position.
        dirty = true;
    }
    if (moved) dirty = true;
}

namespace {
enum class TriggerKind { Enter, Stay, Exit };

// Tells the behaviours on the collider's own object and, if it is a different one, on its body's
// object. The comparison prevents a double call when both are the same.
void SendTrigger(Collider* self, Collider* other, TriggerKind kind) {
    std::vector<GameObject*> targets{self->gameObject()};
    if (Rigidbody* rb = self->attachedRigidbody(); rb && rb->gameObject() != self->gameObject())
        targets.push_back(rb->gameObject());
    for (GameObject* go : targets) {
        for (Behaviour* b : go->GetComponents<Behaviour>()) {
            if (!b->isActiveAndEnabled()) continue;
            switch (kind) {
                case TriggerKind::Enter: b->OnTriggerEnter(other); break;
                case TriggerKind::Stay: b->OnTriggerStay(other); break;
                case TriggerKind::Exit: b->OnTriggerExit(other); break;
            }
        }
    }
}
}  // namespace

// Collects the overlapping pairs in which at least one side is a trigger, then derives enter, stay
// and exit by comparing them with the pairs saved last time. Callbacks come last, once entries are
// no longer being read.
void PhysicsScene::TriggerPass() {
    // The step marks the snapshot dirty whenever it moves anything.
    EnsureSynced();
    struct Key {
        Collider* a;
        Collider* b;
        int64_t ida, idb;
    };
    std::vector<Key> found;
    auto add = [&](Collider* x, Collider* y) {
        // The lower id goes first, so a pair found from either side has the same key.
        int64_t ix = x->GetInstanceID(), iy = y->GetInstanceID();
        if (ix < iy) found.push_back({x, y, ix, iy});
        else found.push_back({y, x, iy, ix});
    };
    auto sameBody = [](Collider* x, Collider* y) {
        if (x->gameObject() == y->gameObject()) return true;
        Rigidbody* rx = x->attachedRigidbody();
        return rx && rx == y->attachedRigidbody();
    };
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& m = entries[i];
        if (!m.mover) continue;
        const WorldShape& s = m.s;
        ForCellsInRect(s.min.x, s.min.z, s.max.x, s.max.z, [&](int idx) {
            uint8_t st = cellState[static_cast<size_t>(idx)];
            Collider* bound = cellBound[static_cast<size_t>(idx)];
            // A bare cell has no collider to report.
            if (st == 0xFF || !bound || bound == m.c) return;
            bool trig = (st & 0x80) != 0;
            if (!m.trigger && !trig) return;
            if (!ShapeOverlapsColumn(s, CellColumn(idx))) return;
            if (!Allowed(m.c, m.layer, bound, st & 0x1F)) return;
            add(m.c, bound);
        });
        ForEntriesInRect(s.min.x, s.min.z, s.max.x, s.max.z, [&](const Entry& e) {
            if (e.c == m.c || (!m.trigger && !e.trigger)) return;
            // Applies only when e is a mover as well; a static entry starts no search, so its pair
            // must be added from this side.
            if (e.mover && e.id < m.id) return;  // the other mover reports this pair
            if (sameBody(m.c, e.c)) return;
            if (e.s.max.y < s.min.y || e.s.min.y > s.max.y) return;
            if (!ShapesOverlap(s, e.s)) return;
            if (!Allowed(m.c, m.layer, e.c, e.layer)) return;
            add(m.c, e.c);
        });
    }
    // Both the removal of duplicates and the comparison with the old list rely on this order.
    std::sort(found.begin(), found.end(), [](const Key& x, const Key& y) {
        return x.ida != y.ida ? x.ida < y.ida : x.idb < y.idb;
    });
    found.erase(std::unique(found.begin(), found.end(), [](const Key& x, const Key& y) { return x.ida == y.ida && x.idb == y.idb; }),
                found.end());

    // Pairs keep handles, which reveal a collider destroyed since, and plain copies of the ids, so
    // the old list can still be ordered afterwards.
    std::vector<Pair> old = std::move(pairs);
    pairs.clear();
    pairs.reserve(found.size());
    for (auto& k : found) pairs.push_back({Handle<Collider>(k.a), Handle<Collider>(k.b), k.ida, k.idb});

    // Walk both sorted lists: new pairs enter, kept pairs stay, lost pairs exit.
    struct Event {
        Handle<Collider> a, b;
        TriggerKind kind;
    };
    // Events are queued before any is sent, since callbacks may change the registry or destroy
    // colliders.
    std::vector<Event> events;
    size_t i = 0, j = 0;
    auto less = [](const Pair& x, const Pair& y) { return x.ida != y.ida ? x.ida < y.ida : x.idb < y.idb; };
    // With old pairs (1,2), (3,4) and new pairs (3,4), (5,6), the walk yields an exit for (1,2), a
    // stay for (3,4) and an enter for (5,6).
    while (i < old.size() || j < pairs.size()) {
        if (j >= pairs.size() || (i < old.size() && less(old[i], pairs[j]))) {
            events.push_back({old[i].a, old[i].b, TriggerKind::Exit});
            ++i;
        } else if (i >= old.size() || less(pairs[j], old[i])) {
            events.push_back({pairs[j].a, pairs[j].b, TriggerKind::Enter});
            ++j;
        } else {
            events.push_back({pairs[j].a, pairs[j].b, TriggerKind::Stay});
            ++i;
            ++j;
        }
    }
    for (auto& ev : events) {
        Collider* a = ev.a.Get();
        Collider* b = ev.b.Get();
        if (!a || !b) continue;  // a side was destroyed: nobody left to tell
        SendTrigger(a, b, ev.kind);
        // Checked again because the first round of callbacks may have destroyed either collider.
        if (ev.a.Get() && ev.b.Get()) SendTrigger(b, a, ev.kind);
    }
}

// Marking is cheap: the snapshot is rebuilt only if something asks for it afterwards, and then
// reflects changes made up to that moment.
void PhysicsSystem::PreUpdate() { PhysicsScene::Get().MarkDirty(); }
void PhysicsSystem::PostUpdate() { PhysicsScene::Get().MarkDirty(); }
void PhysicsSystem::PostLateUpdate() { PhysicsScene::Get().MarkDirty(); }
void PhysicsSystem::FixedStep() {
    auto& scene = PhysicsScene::Get();
    // Makes the step start from the current state of the colliders, not from a snapshot taken
    // earlier in the frame.
    scene.MarkDirty();
    scene.Step(Time::fixedDeltaTime);
    scene.TriggerPass();
}

}  // namespace engine
