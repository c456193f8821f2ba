#pragma once
// Base of everything that lives in a scene, and the weak Handle to it.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class GameObject;

// An object's name. A scene holds thousands of objects under a few hundred
// names, and components mostly carry none, so each name is kept once and an
// object points at it. Reads as a const std::string.
class ObjectName {
public:
    ObjectName() = default;
    ObjectName(const char* text) : value(Intern(text ? std::string_view(text) : std::string_view())) {}
    ObjectName(const std::string& text) : value(Intern(text)) {}
    ObjectName(std::string_view text) : value(Intern(text)) {}
    const std::string& str() const { return *value; }
    operator const std::string&() const { return *value; }
    const char* c_str() const { return value->c_str(); }
    bool empty() const { return value->empty(); }
    size_t size() const { return value->size(); }
    size_t length() const { return value->size(); }
    size_t find(std::string_view s, size_t pos = 0) const { return value->find(s, pos); }
    size_t rfind(std::string_view s, size_t pos = std::string::npos) const { return value->rfind(s, pos); }
    std::string substr(size_t pos, size_t n = std::string::npos) const { return value->substr(pos, n); }
    bool starts_with(std::string_view s) const { return value->starts_with(s); }
    bool ends_with(std::string_view s) const { return value->ends_with(s); }
    ObjectName& operator+=(std::string_view s) { return *this = ObjectName(*value + std::string(s)); }

    friend bool operator==(const ObjectName& a, const ObjectName& b) { return a.value == b.value; }
    friend bool operator==(const ObjectName& a, const char* b) { return *a.value == (b ? std::string_view(b) : std::string_view()); }
    friend bool operator==(const ObjectName& a, const std::string& b) { return *a.value == b; }
    friend bool operator<(const ObjectName& a, const ObjectName& b) { return *a.value < *b.value; }
    friend std::string operator+(const ObjectName& a, const char* b) { return *a.value + b; }
    friend std::string operator+(const ObjectName& a, const std::string& b) { return *a.value + b; }
    friend std::string operator+(const ObjectName& a, char b) { return *a.value + b; }
    friend std::string operator+(const char* a, const ObjectName& b) { return a + *b.value; }
    friend std::string operator+(const std::string& a, const ObjectName& b) { return a + *b.value; }
    friend std::ostream& operator<<(std::ostream& out, const ObjectName& n);

private:
    static const std::string* Intern(std::string_view text);
    static const std::string* Empty();
    const std::string* value = Empty();
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectName name;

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

private:
    mutable std::shared_ptr<Object*> anchor;
    // The id and the destroy flag share a word: every object of a scene pays
    // for it, and ids never come near 2^62.
    int64_t instanceId : 63;

protected:
    friend class World;
    bool destroyPending : 1 = false;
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
