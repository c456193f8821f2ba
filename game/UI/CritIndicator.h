#pragma once
// The critical-strike counter beside the pickaxe: "n/10", punched and
// recoloured with the pickaxe glowing at ten.
#include <memory>

#include "engine/core/Vector.h"
#include "engine/material/Material.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

namespace game {

class IntVariable;
class SkillSO;

class CritIndicator : public engine::Behaviour {
public:
    static constexpr int CritAt = 10;
    SkillSO* critSkill = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;
    IntVariable* critNumber = nullptr;
    engine::Text* critTextObject = nullptr;
    engine::Image* pickaxeImage = nullptr;
    std::shared_ptr<engine::Material> critMaterial;
    engine::Color normalColor = engine::Color::white();
    engine::Color critColor{1, 0.8f, 0.2f, 1};

    void UpdateValue();
    void Start() override;

private:
    engine::Tween punch;
};

}  // namespace game
