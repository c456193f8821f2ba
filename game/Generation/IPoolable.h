#pragma once
// A pooled cave object that is parked instead of destroyed.
namespace game {

class IPoolable {
public:
    virtual ~IPoolable() = default;
    // Hide the object and move it to LevelManager::DisabledPosition.
    virtual void DisableObject() = 0;
};

}  // namespace game
