#pragma once
// The line from a skill-tree node to one of its prerequisites: straight for
// up, left and right, curved for the diagonals; lit once the prerequisites
// are met.
#include <memory>
#include <string>

#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "game/Skills/SkillSO.h"

namespace engine {
class Image;
class Material;
}  // namespace engine

namespace game {

class SkillConnector : public engine::Behaviour {
public:
    using PrerequisiteDirection = SkillSO::SkillPrerequisite::PrerequisiteDirection;

    engine::Handle<engine::Image> image;
    std::string straightSprite, curvedSprite;
    std::shared_ptr<engine::Material> unlockedMaterial, lockedMaterial;
    engine::Vector2 connectorOffset{52.5f, 77.5f};

    void Setup(PrerequisiteDirection direction);
    void SetMaterial(bool unlocked);
};

}  // namespace game
