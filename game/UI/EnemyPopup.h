#pragma once
// The page of one creature: name and description (question marks until met),
// health, attack and speed, where it lives and the kill progress.
#include <map>
#include <utility>
#include <vector>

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
    engine::Handle<Popup> popup;
    engine::Handle<engine::Image> enemyIcon;
    engine::Handle<engine::Text> enemyName, enemyDescription, healthText, attackTypeText, speedText;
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
};

}  // namespace game
