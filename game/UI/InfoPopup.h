#pragma once
// The item page of the codex: icon in its rarity's outline, name and
// description (question marks for an item not met yet), and where it is found.
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/text/Localization.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "game/Managers/LevelManager.h"

namespace game {

class Inventory;
class ItemScriptableObject;
class Popup;

class InfoPopup : public engine::Behaviour {
public:
    static constexpr const char* OUTLINE_COLOR = "_OutlineColor";
    static constexpr const char* OUTLINE_ALPHA = "_OutlineAlpha";

    engine::Handle<Popup> popup;
    engine::Handle<engine::Image> itemIcon;
    // Draws the icon material's outline (its colour and alpha) as a rim behind the icon.
    engine::Handle<engine::Image> outlineImage;
    engine::Handle<engine::Text> itemName;
    engine::Handle<engine::Text> itemDesc;
    std::vector<std::pair<LevelManager::CaveVariants, engine::Handle<engine::GameObject>>> itemLocations;
    Inventory* playerInventory = nullptr;
    engine::LocalizedString ingotLockedDesc;

    void SetItem(ItemScriptableObject* item);
    void OpenPopup();
    void ClosePopup();
    float OutlineAlpha() const;

    void Awake() override;
    void LateUpdate() override;

private:
    void SetOutlineAlpha(float a);
    engine::Tween closeTween;
};

}  // namespace game
