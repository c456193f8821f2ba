/*
 * Stores a local pose and offers world-space reads and writes on top of it. World setters convert
 * through the current parent into the local fields, so a parent has to be set before a world pose
 * is given. Directions and angles derive from the rotation alone.
 */
#pragma once
// Position, rotation and scale in a parent hierarchy.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"

namespace engine {

// Parent and child links are plain pointers that own nothing; the game object owns its transform.
class Transform : public Component {
public:
    // Relative to the parent, or world values at a root. They can be written directly, as no world
    // value is stored.
    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale{1, 1, 1};

    Transform* parent() const { return parentTransform; }
    // This is the live list, so copy it before running code that may reparent.
    const std::vector<Transform*>& children() const { return childList ? *childList : NoChildren(); }
    int childCount() const { return static_cast<int>(children().size()); }
    // An index out of range throws; a negative one turns into a huge size and throws too.
    Transform* GetChild(int i) const { return children().at(static_cast<size_t>(i)); }
    Transform* root();
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform* other) const;
    Transform* Find(const std::string& childName) const;

    // With worldPositionStays false the local values are kept, so the object takes its pose
    // relative to the new parent.
    void SetParent(Transform* newParent, bool worldPositionStays = true);

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    Vector3 lossyScale() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 localEulerAngles() const { return localRotation.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { localRotation = Quaternion::Euler(e); }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    // Leaves scale and position out, so lengths are kept.
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return rotation().Inverse() * world; }
    void Translate(Vector3 delta) { SetPosition(position() + delta); }
    void Rotate(Vector3 euler) { localRotation = localRotation * Quaternion::Euler(euler); }
    void LookAt(Vector3 worldTarget) { SetRotation(Quaternion::LookRotation(worldTarget - position())); }

private:
    friend class GameObject;
    friend class World;
    // Unlinks only; the caller refreshes the active flags.
    void DetachFromParent();
    static const std::vector<Transform*>& NoChildren();
    Transform* parentTransform = nullptr;
    // Made at the first child: most objects have none.
    std::unique_ptr<std::vector<Transform*>> childList;
};

}  // namespace engine
