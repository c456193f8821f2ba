#pragma once
// A station's look once every one of its upgrades is maxed.
#include <memory>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace engine {
class Image;
class Material;
}  // namespace engine

namespace game {

class UnlockableSO;

class UnlockableMaxedIndicator : public engine::Behaviour {
public:
    engine::Handle<engine::Image> image;
    std::shared_ptr<engine::Material> maxedMaterial;
    std::vector<UnlockableSO*> unlockables;

    bool Maxed() const { return maxed; }

    void Awake() override;
    void Update() override;

private:
    // The image's drop shadow: a child named "Shadow", when it has one.
    engine::Handle<engine::GameObject> shadow;
    std::shared_ptr<engine::Material> defaultMaterial;
    bool maxed = false;
};

}  // namespace game
