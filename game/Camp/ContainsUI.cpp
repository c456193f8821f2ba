/*
 * Fills the play popup for one cave and then shows it. Setup clears the old rows, builds one per
 * available item with its icon and floor range, and adds the furthest floor reached. The popup is
 * displayed last, when its contents are complete.
 */
#include "game/Camp/ContainsUI.h"

#include <algorithm>

#include "engine/ui/Graphic.h"
#include "game/Generation/TileScriptableObject.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Saving/GameData.h"
#include "game/UI/Popup.h"

namespace game {

std::string ContainsUI::FloorRangeText(int min, int max) {
    // Checked first, so an item found only on the last floor shows that number without a plus.
    // Otherwise 2 to 5 gives "2-5", and 2 to MaxFloor gives "2+".
    if (min == max) return std::to_string(min);
    if (max == LevelManager::MaxFloor) return std::to_string(min) + "+";
    return std::to_string(min) + "-" + std::to_string(max);
}

void ContainsUI::Setup(const std::vector<AvailableItem>& availableItems, const std::string& caveName,
                       LevelManager::CaveVariants caveVariant) {
    variant = caveVariant;
    if (titleText) titleText->text = caveName;
    if (elementRoot) {
        // Gone at once, so the new rows are the only children.
        for (int i = elementRoot->childCount() - 1; i >= 0; --i) {
            engine::GameObject* child = elementRoot->GetChild(i)->gameObject();
            child->SetActive(false);
            child->transform()->SetParent(nullptr);
            engine::Destroy(child);
        }
    }
    itemElements.clear();
    for (const AvailableItem& a : availableItems) {
        if (!elementTemplate || !elementRoot) break;
        engine::GameObject* row = engine::World::Get().Instantiate(*elementTemplate, elementRoot.Get());
        // An item without a tile counts as found on all floors, so its label reads "1+".
        engine::Vector2Int range = a.tile ? a.tile->GetFloorRange(caveVariant) : engine::Vector2Int{1, LevelManager::MaxFloor};
        if (engine::Transform* icon = row->transform()->Find("Icon"))
            if (auto* image = icon->gameObject()->GetComponent<engine::Image>())
                image->sprite = a.mainItem ? a.mainItem->itemSprite : std::string();
        if (engine::Transform* label = row->transform()->Find("Floors"))
            if (auto* text = label->gameObject()->GetComponent<engine::Text>()) {
                text->text = engine::Localization::Format(textFormat, {FloorRangeText(range.x, range.y)});
                // Only the longest form, such as "2-5", is allowed to resize its text.
                text->autoSize = range.x != range.y && range.y != LevelManager::MaxFloor;
            }
        itemElements.emplace_back(row);
    }
    // Stays 0 when there is no saved data or no entry for this cave.
    int furthest = 0;
    if (gameData) {
        auto it = gameData->furthestFloors.find(caveVariant);
        if (it != gameData->furthestFloors.end()) furthest = it->second;
    }
    if (progressText) progressText->text = progressFormat.Get({std::to_string(furthest)});
    if (popup) popup->Display();
}

}  // namespace game
