#pragma once
// The play popup of a cave card: what the cave holds by floor range and the
// furthest floor reached there.
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/text/Localization.h"
#include "game/Camp/AvailableItem.h"
#include "game/Managers/LevelManager.h"

namespace engine {
class Text;
}

namespace game {

class GameData;
class Popup;

class ContainsUI : public engine::Behaviour {
public:
    engine::Handle<Popup> popup;
    // Builds one row: an icon image ("Icon") and a label ("Floors") below it.
    const engine::Template* elementTemplate = nullptr;
    engine::Handle<engine::Transform> elementRoot;
    std::vector<engine::Handle<engine::GameObject>> itemElements;
    engine::Handle<engine::Text> titleText, progressText;
    GameData* gameData = nullptr;
    std::string textFormat = "<sprite name=\"flag\"> +{0}";
    engine::LocalizedString progressFormat;

    // The row text of a floor range.
    static std::string FloorRangeText(int min, int max);

    void Setup(const std::vector<AvailableItem>& availableItems, const std::string& caveName,
               LevelManager::CaveVariants caveVariant);
    LevelManager::CaveVariants Variant() const { return variant; }

private:
    LevelManager::CaveVariants variant = LevelManager::CaveVariants::Default;
};

}  // namespace game
