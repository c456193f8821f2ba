#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"

namespace engine {

// An object's tag. A scene uses a handful of tags over thousands of objects,
// so each name is kept once and a tag points at it.
class ObjectTag {
public:
    ObjectTag() = default;
    ObjectTag(const char* name) : value(Intern(name ? std::string_view(name) : std::string_view())) {}
    ObjectTag(const std::string& name) : value(Intern(name)) {}
    const std::string& str() const { return *value; }
    operator const std::string&() const { return *value; }
    bool operator==(const ObjectTag& other) const { return value == other.value; }
    bool operator==(const char* name) const { return *value == (name ? std::string_view(name) : std::string_view()); }
    bool operator==(const std::string& name) const { return *value == name; }

private:
    static const std::string* Intern(std::string_view name);
    static const std::string* Untagged() {
        static const std::string* untagged = Intern("Untagged");
        return untagged;
    }
    const std::string* value = Untagged();
};

class GameObject : public Object {
public:
    explicit GameObject(std::string objectName = "GameObject");
    ~GameObject() override;
    GameObject* AsGameObject() override { return this; }

    // Creates a game object in the active scene (or the scene being built).
    static GameObject* Create(const std::string& objectName = "GameObject", Transform* parent = nullptr);

    Transform* transform() const { return transformComponent; }

    bool activeSelf() const { return active; }
    // Kept up to date by SetActive and SetParent, so asking is free.
    bool activeInHierarchy() const { return activeHierarchy; }
    void SetActive(bool value);

    int layer = 0;

private:
    int sceneHandle = 0;

public:
    ObjectTag tag;
    // Scene handle the root belongs to (-1: the persistent scene).
    int SceneHandle() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        return static_cast<T*>(Lookup(LookupKey<T>(), &CastTo<T>, false).first);
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        AppendComponents(out, true);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy())
            if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transformComponent->children())
            if (auto* t = child->gameObject()->template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (Transform* t = transformComponent; t; t = t->parent())
            if (auto* c = t->gameObject()->template GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

private:
    friend class World;
    friend class Transform;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* c : GetComponents<T>()) out.push_back(c);
        for (Transform* child : transformComponent->children())
            child->gameObject()->template CollectInChildren<T>(out, includeInactive);
    }
    void AttachComponent(std::unique_ptr<Component> c);

    // Lookups by type are remembered per object: a cast scan per ask was the
    // interface's main cost. Forgotten whenever the component list or a
    // component's destroy flag changes. The first three types asked are kept
    // in place; a table for more is made at the fourth, so the many objects
    // asked for few types (a cave's tiles: their behaviour, the tile interface
    // and a body) carry none.
    struct Found {
        void* first = nullptr;  // already cast to the asked type
        uint32_t count = 0;     // 0, 1, or 2 for "more than one"
        bool counted = true;    // false: the scan stopped at the first (count 1 or more)
    };
    using CastFn = void* (*)(Component*);
    template <class T>
    static void* CastTo(Component* c) {
        return dynamic_cast<T*>(c);
    }
    // Aligned so an entry keeps its count in the key's low bits.
    template <class T>
    static const void* LookupKey() {
        alignas(8) static const char key = 0;
        return &key;
    }
    // `count`: the caller needs to know whether there is more than one; else
    // the scan stops at the first (a failed cast per further component was
    // most of a lookup on a many-part object). `makeTable` false: remembered
    // only where there is room already (the world's finds ask every object
    // once and must not grow them all).
    Found Lookup(const void* key, CastFn cast, bool count, bool makeTable = true) const {
        if (!lookupsOff) {
            for (const auto& e : inlineLookups)
                if (e.Answers(key, count)) return e.found();
            if (moreLookups)
                for (int i = 0; i < kCachedLookups; ++i)
                    if (moreLookups[i].Answers(key, count)) return moreLookups[i].found();
        }
        return Scan(key, cast, count, makeTable);
    }
    Found Scan(const void* key, CastFn cast, bool count, bool makeTable) const;
    template <class T>
    T* FindComponent() const {
        return static_cast<T*>(Lookup(LookupKey<T>(), &CastTo<T>, false, false).first);
    }
    template <class T>
    void FindComponents(std::vector<T*>& out) const {
        AppendComponents(out, false);
    }
    template <class T>
    void AppendComponents(std::vector<T*>& out, bool makeTable) const {
        Found found = Lookup(LookupKey<T>(), &CastTo<T>, true, makeTable);
        if (found.count == 1) out.push_back(static_cast<T*>(found.first));
        if (found.count < 2) return;
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) out.push_back(t);
    }
    void ForgetLookups() const;

    // Two words: the key with the count (bits 0-1) and "uncounted" (bit 2)
    // in its low bits, and the first match.
    struct CachedLookup {
        uintptr_t tag = 0;
        void* first = nullptr;
        CachedLookup() = default;
        CachedLookup(const void* key, Found f)
            : tag(reinterpret_cast<uintptr_t>(key) | (f.count & 3u) | (f.counted ? 0u : 4u)), first(f.first) {}
        bool Is(const void* key) const { return (tag & ~uintptr_t{7}) == reinterpret_cast<uintptr_t>(key); }
        bool Answers(const void* key, bool count) const { return Is(key) && (!(tag & 4u) || !count); }
        bool Empty() const { return tag == 0; }
        Found found() const { return {first, static_cast<uint32_t>(tag & 3u), !(tag & 4u)}; }
    };
    static constexpr int kCachedLookups = 8;
    mutable CachedLookup inlineLookups[3];
    mutable std::unique_ptr<CachedLookup[]> moreLookups;  // kCachedLookups entries
    void PropagateActive(bool becameActive);
    // Recomputes the cached hierarchy flag of this object and, where it
    // changed, of its subtree.
    void RefreshActiveInHierarchy();

    std::vector<std::unique_ptr<Component>> components;
    Transform* transformComponent = nullptr;
    mutable uint8_t nextLookup = 0;
    bool lookupsOff = false;  // while the components are being freed
    bool active = true;
    bool activeHierarchy = true;  // active here and in every parent
    bool inSweep = false;  // freed by the destroy batch being finished
};

template <class T>
T* Component::GetComponent() const {
    return owner ? owner->GetComponent<T>() : nullptr;
}

}  // namespace engine
