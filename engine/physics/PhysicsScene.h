#pragma once
// Internal: the registry of live colliders and bodies, the collider snapshot
// with its spatial hash, the static grid and the per-step simulation.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/scene/World.h"

namespace engine {

class CharacterController;
class Rigidbody;

// Drives the simulation from the world's frame loop.
class PhysicsSystem : public WorldSystem {
public:
    int Priority() const override { return -100; }
    void PreUpdate() override;
    void FixedStep() override;
    void PostUpdate() override;
    void PostLateUpdate() override;
};

class PhysicsScene {
public:
    static PhysicsScene& Get();
    void Reset();

    void Register(Collider* c);
    void Unregister(Collider* c);
    void Forget(Collider* c);  // destroyed: also leaves its cell
    void RegisterBody(Rigidbody* b);
    void UnregisterBody(Rigidbody* b);
    void MarkDirty() { dirty = true; }
    void EnsureSynced() {
        if (dirty) Sync();
    }
    void Sync();

    struct Entry {
        Collider* c;
        WorldShape s;
        int64_t id;
        uint8_t layer;
        bool trigger;
        bool mover;
        bool moves;  // a controller or under a body
    };
    std::vector<Collider*> colliders;
    std::vector<Entry> entries;
    // Layers (as bits) of the snapshot's solid and trigger entries.
    uint32_t solidEntryLayers = 0, triggerEntryLayers = 0;
    bool AnyEntryMatches(int mask, bool hitTriggers) const {
        uint32_t m = static_cast<uint32_t>(mask);
        return (m & solidEntryLayers) || (hitTriggers && (m & triggerEntryLayers));
    }

    // Static grid. cellState: 0xFF when the cell answers nothing, else the
    // layer in bits 0-4, bit 6 set when its bound collider keeps a height
    // (the cell is that box) and bit 7 set for a trigger.
    bool hasGrid = false;
    StaticGridDesc desc;
    std::vector<uint8_t> solid;
    std::vector<uint8_t> cellLayer;
    std::vector<Collider*> cellBound;
    std::vector<uint8_t> cellState;
    std::vector<int> boundCells;
    void RefreshCell(int idx);
    geom::Column CellColumn(int idx) const {
        int x = idx % desc.width, y = idx / desc.width;
        float cx = desc.cellZero.x + static_cast<float>(x), cz = desc.cellZero.z + static_cast<float>(y);
        geom::Column c{cx - 0.5f, cz - 0.5f, cx + 0.5f, cz + 0.5f, -Physics::Infinity, Physics::Infinity};
        if (cellState[static_cast<size_t>(idx)] != 0xFF && (cellState[static_cast<size_t>(idx)] & 0x40)) {
            const Collider* b = cellBound[static_cast<size_t>(idx)];
            c.y0 = b->cellBottom;
            c.y1 = b->cellTop;
        }
        return c;
    }
    static bool StateMatches(uint8_t state, int mask, bool hitTriggers) {
        if (state == 0xFF) return false;
        if ((state & 0x80) && !hitTriggers) return false;
        return (static_cast<uint32_t>(mask) >> (state & 0x1F)) & 1u;
    }
    // Calls f(index) for cells whose column meets the x-z rectangle.
    template <class F>
    void ForCellsInRect(float x0, float z0, float x1, float z1, F&& f) const {
        if (!hasGrid) return;
        float ox = desc.cellZero.x - 0.5f, oz = desc.cellZero.z - 0.5f;
        float fx0 = std::floor(x0 - ox), fz0 = std::floor(z0 - oz), fx1 = std::floor(x1 - ox), fz1 = std::floor(z1 - oz);
        if (!(fx1 >= 0) || !(fz1 >= 0) || !(fx0 < static_cast<float>(desc.width)) ||
            !(fz0 < static_cast<float>(desc.height)))
            return;
        int ix0 = fx0 < 0 ? 0 : static_cast<int>(fx0), iz0 = fz0 < 0 ? 0 : static_cast<int>(fz0);
        int ix1 = fx1 >= static_cast<float>(desc.width) ? desc.width - 1 : static_cast<int>(fx1);
        int iz1 = fz1 >= static_cast<float>(desc.height) ? desc.height - 1 : static_cast<int>(fz1);
        for (int z = iz0; z <= iz1; ++z)
            for (int x = ix0; x <= ix1; ++x) f(x + z * desc.width);
    }

    // Spatial hash over the snapshot.
    float bucketSize = 2;
    float hashX0 = 0, hashZ0 = 0;
    int hashW = 0, hashH = 0;
    std::vector<uint32_t> bucketStart, bucketItems, bigItems;
    std::vector<uint32_t> farItems;  // wholly outside the hashed area (parked objects)
    std::vector<uint32_t> stamps;
    uint32_t stamp = 0;
    // The hash is built by the first query that walks it: a lone overlap
    // after things moved looks at the entries directly.
    bool HashReady() const { return !hashStale; }
    // True once per snapshot: the first overlap may skip the hash, later ones
    // build it (many overlaps in one frame must not each walk every entry).
    bool TakeLonePass() {
        if (hashStale && !lonePassTaken) {
            lonePassTaken = true;
            return true;
        }
        return false;
    }
    void EnsureHash() {
        if (hashStale) {
            BuildHash();
            hashStale = false;
        }
    }
    template <class F>
    void ForEntriesInRect(float x0, float z0, float x1, float z1, F&& f) {
        EnsureHash();
        for (uint32_t i : bigItems) f(entries[i]);
        if (!farItems.empty() && (x0 < hashX0 || z0 < hashZ0 || x1 > hashX0 + static_cast<float>(hashW) * bucketSize ||
                                  z1 > hashZ0 + static_cast<float>(hashH) * bucketSize || hashW == 0)) {
            for (uint32_t i : farItems) {
                const auto& s = entries[i].s;
                if (s.max.x >= x0 && s.min.x <= x1 && s.max.z >= z0 && s.min.z <= z1) f(entries[i]);
            }
        }
        if (hashW == 0) return;
        float fx0 = std::floor((x0 - hashX0) / bucketSize), fz0 = std::floor((z0 - hashZ0) / bucketSize);
        float fx1 = std::floor((x1 - hashX0) / bucketSize), fz1 = std::floor((z1 - hashZ0) / bucketSize);
        if (!(fx1 >= 0) || !(fz1 >= 0) || !(fx0 < static_cast<float>(hashW)) || !(fz0 < static_cast<float>(hashH)))
            return;
        int ix0 = fx0 < 0 ? 0 : static_cast<int>(fx0), iz0 = fz0 < 0 ? 0 : static_cast<int>(fz0);
        int ix1 = fx1 >= static_cast<float>(hashW) ? hashW - 1 : static_cast<int>(fx1);
        int iz1 = fz1 >= static_cast<float>(hashH) ? hashH - 1 : static_cast<int>(fz1);
        if (++stamp == 0) {
            std::fill(stamps.begin(), stamps.end(), 0u);
            stamp = 1;
        }
        for (int z = iz0; z <= iz1; ++z)
            for (int x = ix0; x <= ix1; ++x) {
                size_t b = static_cast<size_t>(x + z * hashW);
                for (uint32_t k = bucketStart[b]; k < bucketStart[b + 1]; ++k) {
                    uint32_t i = bucketItems[k];
                    if (stamps[i] == stamp) continue;
                    stamps[i] = stamp;
                    f(entries[i]);
                }
            }
    }

    // Contact rule between two sides; either collider may be null (a bare cell).
    static bool Allowed(const Collider* a, int layerA, const Collider* b, int layerB);

    // Movement of an upright capsule (segment centre ± halfSegment on y).
    struct Proxy {
        Vector3 c;
        float halfSegment;
        float r;
    };
    struct SlideContact {
        Collider* collider;
        bool isCell;
        int cell;
        Vector3 point;
        Vector3 normal;
    };
    Vector3 SlideMove(const Proxy& start, Vector3 motion, const Collider* self, const GameObject* selfObject,
                      const Rigidbody* selfBody, std::vector<SlideContact>& contacts);

    // Simulation.
    std::vector<Rigidbody*> bodies;
    struct Pair {
        Handle<Collider> a, b;
        int64_t ida, idb;
    };
    std::vector<Pair> pairs;
    void Step(float dt);
    void TriggerPass();

private:
    bool dirty = true;
    bool orderDirty = true;
    // The world's structure version and the registry's the entries' bodies were found at.
    uint64_t entriesVersion = 0, registryVersion = 0, entriesRegistry = 0;
    bool hashStale = true;
    bool lonePassTaken = false;  // colliders joined or left since they were last sorted
    std::vector<uint32_t> hashFill;
    // What the hash was built from, so an unchanged snapshot keeps it.
    struct HashSpan {
        int x0, z0, x1, z1;
        bool operator==(const HashSpan& o) const { return x0 == o.x0 && z0 == o.z0 && x1 == o.x1 && z1 == o.z1; }
    };
    std::vector<HashSpan> hashSpans, spanScratch;
    std::vector<int64_t> hashIds;
    void BuildHash();
};

}  // namespace engine
