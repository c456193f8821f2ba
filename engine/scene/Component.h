#pragma once
#include "engine/scene/Object.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    GameObject* gameObject() const { return owner; }
    Transform* transform() const;
    template <class T>
    T* GetComponent() const;

protected:
    friend class GameObject;
    friend class World;
    GameObject* owner = nullptr;
};

}  // namespace engine
