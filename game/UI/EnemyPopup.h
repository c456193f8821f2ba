#pragma once
// The page of one creature: name and description (question marks until met),
// health, attack and speed, where it lives and the kill progress, with the
// creature walking (and now and then attacking) in its preview.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/text/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Managers/LevelManager.h"

namespace game {

class EnemyAttributesScriptableObject;
class Popup;

class EnemyPopup : public engine::Behaviour {
public:
    static inline const std::string MoveMagnitude = "MoveMagnitude";
    static inline const std::string IsJumping = "IsJumping";
    static inline const std::string IsAttacking = "IsAttacking";

    engine::Handle<Popup> popup;
    engine::Handle<engine::Animator> iconAnimator;
    engine::Handle<engine::Image> enemyIcon;
    engine::Handle<engine::Text> enemyName, enemyDescription;
    // Animated by iconAnimator but never drawn: its sprite is shown in enemyIcon.
    engine::Handle<engine::SpriteRenderer> enemySpriteRenderer;
    engine::Handle<engine::Text> healthText, attackTypeText, speedText;
    std::vector<std::pair<LevelManager::CaveVariants, engine::Handle<engine::GameObject>>> itemLocations;
    engine::Handle<engine::GameObject> progressRoot;
    engine::Handle<engine::Slider> progressSlider;
    engine::Handle<engine::Text> progressText;
    engine::LocalizedString completedString;
    std::map<int, engine::LocalizedString> attackTypeStrings;    // by AttackTypes
    std::map<int, engine::LocalizedString> enemySpeedStrings;    // by EnemySpeed
    int walkAnimCycles = 3;
    EnemyAttributesScriptableObject* enemyAttributes = nullptr;

    void Display(EnemyAttributesScriptableObject* attributes);
    void LateUpdate() override;

private:
    engine::Routine Preview(EnemyAttributesScriptableObject* e);
};

}  // namespace game
