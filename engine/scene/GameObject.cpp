#include "engine/scene/GameObject.h"

#include "engine/scene/World.h"

namespace engine {

GameObject::GameObject(std::string objectName) {
    name = std::move(objectName);
    auto t = std::make_unique<Transform>();
    t->owner = this;
    transformComponent = t.get();
    components.reserve(2);  // the transform and, nearly always, one more
    components.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Components go first, while the object still exists for them.
    while (components.size() > 1) components.pop_back();
    components.clear();
}

GameObject* GameObject::Create(const std::string& objectName, Transform* parent) {
    return World::Get().CreateGameObject(objectName, parent);
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transformComponent->parent();
    bool now = active && (!parent || parent->gameObject()->activeHierarchy);
    if (now == activeHierarchy) return;  // the subtree below still agrees
    activeHierarchy = now;
    for (Transform* child : transformComponent->children()) child->gameObject()->RefreshActiveInHierarchy();
}

int GameObject::SceneHandle() const {
    const Transform* t = transformComponent;
    while (t->parent()) t = t->parent();
    return t->gameObject()->sceneHandle;
}

void GameObject::SetActive(bool value) {
    if (active == value) return;
    bool was = activeInHierarchy();
    active = value;
    RefreshActiveInHierarchy();
    bool now = activeInHierarchy();
    if (was != now) PropagateActive(now);
}

void GameObject::PropagateActive(bool becameActive) {
    // Parent first, then children, as a scene activates top-down.
    auto& world = World::Get();
    for (auto& c : components) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b || b->IsDestroyPending()) continue;
        if (becameActive) {
            if (!world.IsDeferring()) world.ActivateBehaviour(b);
        } else {
            b->CallOnDisable();
        }
    }
    for (Transform* child : std::vector<Transform*>(transformComponent->children())) {
        if (child->gameObject()->active) child->gameObject()->PropagateActive(becameActive);
    }
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    c->owner = this;
    Component* raw = c.get();
    components.push_back(std::move(c));
    World::Get().BumpStructureVersion();
    World::Get().OnComponentAttached(raw);
}

}  // namespace engine
