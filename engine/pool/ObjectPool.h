#pragma once
// A pool of reusable objects: Get takes an idle one (or creates one), Release
// parks it again. At most maxSize objects are kept idle; a release beyond that
// destroys the object instead.
//
//   ObjectPool<GameObject*> pool([] { return Instantiate(rock); },
//                                [](GameObject* g) { g->SetActive(true); },
//                                [](GameObject* g) { g->SetActive(false); },
//                                [](GameObject* g) { Destroy(g); });
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

template <class T>
class ObjectPool {
public:
    using Create = std::function<T()>;
    using Action = std::function<void(T&)>;

    // collectionCheck: a release of an object already idle is refused with
    // an error (it would otherwise be handed out twice).
    explicit ObjectPool(Create createFunc, Action actionOnGet = {}, Action actionOnRelease = {},
                        Action actionOnDestroy = {}, bool collectionCheck = true, int defaultCapacity = 10,
                        int maxSize = 10000)
        : create(std::move(createFunc)),
          onGet(std::move(actionOnGet)),
          onRelease(std::move(actionOnRelease)),
          onDestroy(std::move(actionOnDestroy)),
          collectionCheck(collectionCheck),
          maxSize(maxSize > 0 ? maxSize : 1) {
        idle.reserve(static_cast<size_t>(std::clamp(defaultCapacity, 0, this->maxSize)));
    }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;
    // Dropping a pool destroys nothing: call Clear() first to destroy what is idle.
    ~ObjectPool() = default;

    // The most recently released idle object, else a new one.
    T Get() {
        T item;
        if (idle.empty()) {
            item = create ? create() : T{};
            ++countAll;
        } else {
            item = std::move(idle.back());
            idle.pop_back();
        }
        if (onGet) onGet(item);
        return item;
    }

    void Release(T item) {
        if (collectionCheck && std::find(idle.begin(), idle.end(), item) != idle.end()) {
            Log::Error("ObjectPool: the object released is already in the pool; it was not released again.");
            return;
        }
        if (onRelease) onRelease(item);
        if (static_cast<int>(idle.size()) < maxSize) {
            idle.push_back(std::move(item));
        } else {
            --countAll;
            if (onDestroy) onDestroy(item);
        }
    }

    // Destroys every idle object. Objects handed out stay theirs.
    void Clear() {
        auto old = std::move(idle);
        idle.clear();
        countAll -= static_cast<int>(old.size());
        if (onDestroy)
            for (auto& item : old) onDestroy(item);
    }

    // Objects created and not destroyed, handed out, and idle.
    int CountAll() const { return countAll; }
    int CountActive() const { return countAll - CountInactive(); }
    int CountInactive() const { return static_cast<int>(idle.size()); }
    int MaxSize() const { return maxSize; }

    // An object that goes back to the pool when the scope ends.
    class Lease {
    public:
        Lease(ObjectPool& pool, T item) : pool(&pool), item(std::move(item)) {}
        Lease(Lease&& o) noexcept : pool(std::exchange(o.pool, nullptr)), item(std::move(o.item)) {}
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease& operator=(Lease&&) = delete;
        ~Lease() {
            if (pool) pool->Release(std::move(item));
        }
        T& operator*() { return item; }
        T& Get() { return item; }

    private:
        ObjectPool* pool;
        T item;
    };
    Lease GetScoped() { return Lease(*this, Get()); }

private:
    Create create;
    Action onGet, onRelease, onDestroy;
    bool collectionCheck;
    int maxSize;
    int countAll = 0;
    std::vector<T> idle;
};

}  // namespace engine
