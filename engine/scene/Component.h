#pragma once
#include "engine/scene/Object.h"

namespace engine {

class Behaviour;
class GameObject;
class Transform;

class Component : public Object {
public:
    GameObject* gameObject() const { return owner; }
    Transform* transform() const;
    template <class T>
    T* GetComponent() const;
    // Cheaper than a cast where every component of a scene is asked.
    virtual Behaviour* AsBehaviour() { return nullptr; }

protected:
    friend class GameObject;
    friend class World;
    GameObject* owner = nullptr;
};

}  // namespace engine
