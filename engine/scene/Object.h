#pragma once
// Base of everything that lives in a scene, and the weak Handle to it.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class GameObject;

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;

    int64_t GetInstanceID() const { return instanceId; }
    // Cheaper than a cast on paths that see every object of a scene.
    virtual GameObject* AsGameObject() { return nullptr; }
    // True from Destroy() until the object is freed at the end of the frame.
    bool IsDestroyPending() const { return destroyPending; }

    // The object's liveness anchor; handles watch it. Made on first use, so
    // objects nothing refers to cost no extra allocation.
    const std::shared_ptr<Object*>& Anchor() const {
        if (!anchor) anchor = std::make_shared<Object*>(const_cast<Object*>(this));
        return anchor;
    }

protected:
    friend class World;
    bool destroyPending = false;

private:
    int64_t instanceId;
    mutable std::shared_ptr<Object*> anchor;
};

// A weak reference: reads as null once its object is destroyed (freed).
// T may also be an interface that an Object implements (found by cross-cast);
// a pointer to something that is no Object gives an empty handle.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* obj) { Reset(obj); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& o) {
        Reset(o.Get());
    }

    void Reset(T* obj = nullptr) {
        const Object* owner = nullptr;
        if constexpr (std::is_base_of_v<Object, T>)
            owner = obj;
        else if (obj)
            owner = dynamic_cast<const Object*>(obj);
        if (owner) {
            anchor = owner->Anchor();
            ptr = obj;
        } else {
            anchor.reset();
            ptr = nullptr;
        }
    }
    T* Get() const { return anchor && *anchor ? ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    std::shared_ptr<Object*> anchor;
    T* ptr = nullptr;
};

}  // namespace engine
