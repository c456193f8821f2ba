#pragma once
// The HUD's pickup row template and the list that holds the rows.
namespace engine {
class GameObject;
struct Template;
}

namespace game {

class Inventory;
class ItemPopupManager;

class PickupPopupTemplates {
public:
    static constexpr const char* ItemPopupRow = "ItemPopup";

    static void Register();
    static void BuildItemPopup(engine::GameObject& root);
    // The list under `canvas`, anchored at the screen's right edge.
    static ItemPopupManager* AddList(engine::GameObject& canvas, Inventory* inventory);
};

}  // namespace game
