#include "game/Enemy/Explosion.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/StaticReset.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/Audio/AudioManager.h"
#include "game/Enemy/Enemy.h"
#include "game/Tiles/IDamageable.h"
#include "game/Tiles/TileDestroyable.h"
#include "game/Interfaces/IEnemyTarget.h"
#include "game/Managers/LevelManager.h"

namespace game {

using engine::Vector3;
namespace Layers = engine::Layers;

namespace {
// The first live behaviour of the object or a parent that is a T, with that
// behaviour. Only behaviours are asked: the casts are what a blast pays for.
template <class T>
std::pair<T*, engine::Behaviour*> FindUp(engine::GameObject* go) {
    for (engine::Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        for (auto& c : t->gameObject()->Components()) {
            engine::Behaviour* b = c->AsBehaviour();
            if (!b || c->IsDestroyPending()) continue;
            if (auto* found = dynamic_cast<T*>(b)) return {found, b};
        }
    return {nullptr, nullptr};
}

// Creatures and tiles are most of what a blast finds: their exact type skips
// the casts.
Enemy* AsCreature(engine::Behaviour* b) { return typeid(*b) == typeid(Enemy) ? static_cast<Enemy*>(b) : nullptr; }

std::pair<IDamageable*, engine::Behaviour*> FindDamageable(engine::GameObject* go) {
    for (auto& c : go->Components()) {
        engine::Behaviour* b = c->AsBehaviour();
        if (!b || c->IsDestroyPending()) continue;
        if (Enemy* e = AsCreature(b)) return {e, b};
        // The first live behaviour: when it is a tile, it is the first damageable.
        if (typeid(*b) == typeid(TileDestroyable)) return {static_cast<TileDestroyable*>(b), b};
        break;
    }
    return FindUp<IDamageable>(go);
}

struct Struck {
    IDamageable* target;
    engine::Object* object;
    TileDestroyable* tile;
    Enemy* enemy;
};

// The things a blast has struck so far, by address: an open table sized to
// twice what it may hold, so a look-up is a probe or two.
class StruckSet {
public:
    void Reset(size_t most) {
        size_t n = 16;
        while (n < 2 * most) n *= 2;
        if (slots.size() != n) slots.assign(n, nullptr);
        else std::fill(slots.begin(), slots.end(), nullptr);
        mask = n - 1;
    }
    // True when `key` was new.
    bool Insert(const void* key) {
        for (size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
            if (slots[i] == key) return false;
            if (!slots[i]) {
                slots[i] = key;
                return true;
            }
        }
    }

private:
    static size_t Hash(const void* p) {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(p) >> 4) * 0x9E3779B97F4A7C15ull >> 40);
    }
    std::vector<const void*> slots;
    size_t mask = 0;
};

// A blast's lists, kept for the next one: one set per blast under way, as a
// blast may set off another.
struct BlastLists {
    std::vector<TileDestroyable*> tiles;
    std::vector<engine::Collider*> hits;
    std::vector<Struck> list;
    StruckSet seen;
};
struct BlastRoom {
    std::vector<std::unique_ptr<BlastLists>> levels;
    size_t depth = 0;
    void Reset() { *this = BlastRoom(); }
};
BlastRoom& Room() {
    static BlastRoom room;
    return room;
}

// The lists of this blast for as long as it lasts.
class BlastScope {
public:
    BlastScope() : room(Room()) {
        if (room.depth == room.levels.size()) room.levels.push_back(std::make_unique<BlastLists>());
        lists = room.levels[room.depth++].get();
    }
    ~BlastScope() { --room.depth; }
    BlastScope(const BlastScope&) = delete;
    BlastScope& operator=(const BlastScope&) = delete;
    BlastLists& operator*() const { return *lists; }

private:
    BlastRoom& room;
    BlastLists* lists;
};
}  // namespace

QUELMIRE_STATIC_RESET(ExplosionLists) { Room().Reset(); }

void Explosion::Explode(Vector3 origin, int radius, float damage, bool damagePlayer, bool bigExplosion) {
    BlastScope scope;
    BlastLists& lists = *scope;
    // Tiles by grid square, taken as they are.
    std::vector<TileDestroyable*>& tiles = lists.tiles;
    LevelManager::GetNearbyDestructibleTiles(LevelManager::GetGridPosition(origin), radius, tiles);
    int mask = (1 << Layers::Enemy) | (1 << Layers::Destructible) | (1 << Layers::Environment);
    if (damagePlayer) mask |= 1 << Layers::Player;
    std::vector<engine::Collider*>& hits = lists.hits;
    engine::Physics::OverlapSphereNonAlloc(origin, static_cast<float>(radius), hits, mask);
    std::vector<Struck>& list = lists.list;
    list.clear();
    list.reserve(tiles.size() + hits.size());
    // A struck thing counts once however many of its colliders the blast meets.
    StruckSet& seen = lists.seen;
    seen.Reset(tiles.size() + hits.size());
    for (TileDestroyable* tile : tiles) {
        list.push_back({tile, tile, tile, nullptr});
        seen.Insert(static_cast<IDamageable*>(tile));
    }
    for (engine::Collider* c : hits) {
        engine::GameObject* go = c->gameObject();
        if (auto [d, b] = FindDamageable(go); d && d->CanBeDamaged() && seen.Insert(d)) {
            if (Enemy* e = AsCreature(b)) list.push_back({d, b, nullptr, e});
            else list.push_back({d, b, dynamic_cast<TileDestroyable*>(b), dynamic_cast<Enemy*>(b)});
        }
        if (damagePlayer)
            if (IEnemyTarget* t = FindUp<IEnemyTarget>(go).first; t && !(t->InvulnerabilityTime() > 0))
                t->OnAttacked(origin - go->transform()->position(), 25);
    }
    // What a hit removes is only marked until the frame ends (nothing is freed
    // before), so a struck thing that went is told by its mark.
    for (const Struck& s : list) {
        if (s.object->IsDestroyPending()) continue;
        if (Enemy* e = s.enemy) e->OnDamage(damage, KnockbackResistanceFactor);
        else if (s.tile) {
            if (radius != NuclearRadius) s.tile->OnDamageNoChain(damage);
        } else {
            s.target->OnDamage(damage);
        }
    }
    engine::EventReference sound = AudioManager::GetEvent(bigExplosion ? "ExplosionBig" : "Explosion");
    AudioManager::PlayOneShot(sound, origin);
}

}  // namespace game
