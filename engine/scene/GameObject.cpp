/*
 * Builds a game object around its transform, keeps its active state in step with its parents, and
 * answers component lookups by type. A change of the object's own flag or of its parent first
 * refreshes the stored hierarchy flags of the subtree, and then, where the result differs, wakes
 * or disables its behaviours. A component scan remembers its result on the object, so a change to
 * the component list or to a destroy flag must be followed by ForgetLookups.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/World.h"

namespace engine {

// Tags share the names' table: one kept copy of each text, never freed.
const std::string* ObjectTag::Intern(std::string_view name) { return &ObjectName(name).str(); }

GameObject::GameObject(std::string objectName) {
    name = std::move(objectName);
    auto t = std::make_unique<Transform>();
    t->owner = this;
    transformComponent = t.get();
    components.reserve(2);  // the transform and, nearly always, one more
    // Pushed directly, not through AttachComponent, so the world is not told. Index 0 is the place
    // the destructor counts on.
    components.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Components go first, while the object still exists for them.
    lookupsOff = true;
    while (components.size() > 1) components.pop_back();
    // Only the transform is left, so the other components could still reach it in their
    // destructors.
    components.clear();
}

GameObject* GameObject::Create(const std::string& objectName, Transform* parent) {
    return World::Get().CreateGameObject(objectName, parent);
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transformComponent->parent();
    // One level up is enough, because the parent's stored flag already covers its own ancestors.
    bool now = active && (!parent || parent->gameObject()->activeHierarchy);
    if (now == activeHierarchy) return;  // the subtree below still agrees
    activeHierarchy = now;
    for (Transform* child : transformComponent->children()) child->gameObject()->RefreshActiveInHierarchy();
}

int GameObject::SceneHandle() const {
    const Transform* t = transformComponent;
    while (t->parent()) t = t->parent();
    // Only the root's handle counts; a child may hold an outdated one from its creation.
    return t->gameObject()->sceneHandle;
}

void GameObject::SetActive(bool value) {
    if (active == value) return;
    bool was = activeInHierarchy();
    active = value;
    RefreshActiveInHierarchy();
    bool now = activeInHierarchy();
    // Switching on an object under an inactive parent gives false before and after, so nothing is
    // called.
    if (was != now) PropagateActive(now);
}

void GameObject::PropagateActive(bool becameActive) {
    // Parent first, then children, as a scene activates top-down.
    auto& world = World::Get();
    for (auto& c : components) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b || b->IsDestroyPending()) continue;
        if (becameActive) {
            // Behaviours attached during a deferral wait in the world's queue instead.
            if (!world.IsDeferring()) world.ActivateBehaviour(b);
        } else {
            b->CallOnDisable();
        }
    }
    // Walks a copy, because a callback may reparent children.
    for (Transform* child : std::vector<Transform*>(transformComponent->children())) {
        // A child switched off itself was inactive before and stays so.
        if (child->gameObject()->active) child->gameObject()->PropagateActive(becameActive);
    }
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    c->owner = this;
    Component* raw = c.get();
    components.push_back(std::move(c));
    // Misses are remembered too, and the Awake that may run below can already ask for this type.
    ForgetLookups();
    World::Get().BumpStructureVersion();
    World::Get().OnComponentAttached(raw);
}

GameObject::Found GameObject::Scan(const void* key, CastFn cast, bool count, bool makeTable) const {
    Found found;
    for (auto& c : components) {
        if (c->IsDestroyPending()) continue;
        void* t = cast(c.get());
        if (!t) continue;
        if (found.count++ == 0) found.first = t;
        // Three matches still give 2, which stands for "more than one".
        if (found.count == 2) break;
        if (!count) {
            found.counted = false;
            break;
        }
    }
    if (lookupsOff) return found;
    // A counted scan replaces the uncounted one of its type.
    for (auto& e : inlineLookups)
        if (e.Is(key)) {
            e = {key, found};
            return found;
        }
    for (auto& e : inlineLookups)
        if (e.Empty()) {
            e = {key, found};
            return found;
        }
    if (!moreLookups) {
        if (!makeTable) return found;
        moreLookups = std::make_unique<CachedLookup[]>(kCachedLookups);
    }
    for (int i = 0; i < kCachedLookups; ++i)
        if (moreLookups[i].Is(key)) {
            moreLookups[i] = {key, found};
            return found;
        }
    // Three types fit in place and eight here; a twelfth overwrites entry 0, the oldest.
    moreLookups[nextLookup] = {key, found};
    nextLookup = static_cast<uint8_t>((nextLookup + 1) % kCachedLookups);
    return found;
}

void GameObject::ForgetLookups() const {
    for (auto& e : inlineLookups) e = {};
    // The table stays: an object asked for several types will be again.
    if (moreLookups)
        for (int i = 0; i < kCachedLookups; ++i) moreLookups[i] = {};
    nextLookup = 0;
}

}  // namespace engine
