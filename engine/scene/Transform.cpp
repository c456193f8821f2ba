/*
 * Links transforms into a tree and converts between local and world values. Only local values are
 * stored: world position, rotation and scale are worked out on each ask by recursing up to the
 * root, so moving a parent moves its subtree with no further work. SetParent is where the links,
 * the active flags and the kept world pose come together, and its order of steps matters.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

Transform* Component::transform() const { return owner ? owner->transform() : nullptr; }

const std::vector<Transform*>& Transform::NoChildren() {
    // One shared empty list lets children() return a reference for a childless transform without
    // allocating.
    static const std::vector<Transform*> none;
    return none;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parentTransform) t = t->parentTransform;
    return t;
}

int Transform::GetSiblingIndex() const {
    if (!parentTransform) return 0;
    // Having a parent implies that its list exists, as SetParent makes it before adding the child.
    auto& c = *parentTransform->childList;
    return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parentTransform) return;
    auto& c = *parentTransform->childList;
    // Removed first, so the index counts among the others: moving A to 1 in A B C gives B A C.
    c.erase(std::find(c.begin(), c.end(), this));
    index = std::clamp(index, 0, static_cast<int>(c.size()));
    c.insert(c.begin() + index, this);
}

// The huge index is clamped to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

bool Transform::IsChildOf(const Transform* other) const {
    // Starts at this transform itself, so it counts as its own child; SetParent relies on that to
    // refuse itself as parent.
    for (const Transform* t = this; t; t = t->parentTransform)
        if (t == other) return true;
    return false;
}

Transform* Transform::Find(const std::string& childName) const {
    // Looks at direct children only and returns the first match in sibling order.
    for (Transform* c : children())
        if (c->gameObject()->name == childName) return c;
    return nullptr;
}

void Transform::DetachFromParent() {
    if (!parentTransform) return;
    auto& c = *parentTransform->childList;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
    parentTransform = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTransform) return;
    if (newParent && newParent->IsChildOf(this)) return;  // no cycles
    bool wasActive = gameObject()->activeInHierarchy();
    // The world pose must be read while the old parent is still linked.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    DetachFromParent();
    parentTransform = newParent;
    if (newParent) {
        if (!newParent->childList) newParent->childList = std::make_unique<std::vector<Transform*>>();
        newParent->childList->push_back(this);
    }
    gameObject()->RefreshActiveInHierarchy();
    World::Get().BumpStructureVersion();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3::one();
        // World scale 6 under a parent scale of 2 becomes local 3. A zero parent axis keeps the
        // world value, avoiding a division by zero.
        localScale = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
    }
    bool nowActive = gameObject()->activeInHierarchy();
    // Callbacks come last, so they see the new parent, flags and pose.
    if (wasActive != nowActive) gameObject()->PropagateActive(nowActive);
}

Vector3 Transform::position() const {
    if (!parentTransform) return localPosition;
    return parentTransform->TransformPoint(localPosition);
}

void Transform::SetPosition(Vector3 world) {
    localPosition = parentTransform ? parentTransform->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
    if (!parentTransform) return localRotation;
    return parentTransform->rotation() * localRotation;
}

void Transform::SetRotation(Quaternion world) {
    localRotation = parentTransform ? parentTransform->rotation().Inverse() * world : world;
}

Vector3 Transform::lossyScale() const {
    if (!parentTransform) return localScale;
    return Vector3::Scale(parentTransform->lossyScale(), localScale);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scales, rotates, then moves: unrotated, local x 1 at scale 2 and position 5 gives 7.
    Vector3 p = rotation() * Vector3::Scale(lossyScale(), local) + position();
    return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undoes the same steps backwards: 7 - 5 = 2, and 2 / 2 = 1.
    Vector3 d = rotation().Inverse() * (world - position());
    Vector3 s = lossyScale();
    return {s.x != 0 ? d.x / s.x : d.x, s.y != 0 ? d.y / s.y : d.y, s.z != 0 ? d.z / s.z : d.z};
}

}  // namespace engine
