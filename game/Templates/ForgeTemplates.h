#pragma once
// The forge panel (three slots, the input list, the fire and its buttons)
// and the welcome-back popup, built under a canvas. The Camp scene and the
// tests build them the same way.
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class BlacksmithSmelting;
class GameData;
class Inventory;
class ItemScriptableObject;
class OfflineTracker;

class ForgeTemplates {
public:
    static constexpr const char* ItemSlot = "ItemUIFrame";

    static void Register();
    // A clickable item slot: icon, count and a rarity background.
    static void BuildItemSlot(engine::GameObject& root);
    // The forge (closed) on the save record's forge fields; `fuel` is the
    // fuel slot's item.
    static BlacksmithSmelting* BuildForge(engine::Transform* canvas, GameData* gameData, ItemScriptableObject* fuel);
    // The welcome-back popup and its tracker on the save record's times.
    static OfflineTracker* BuildOfflineTracker(engine::Transform* canvas, GameData* gameData);
};

}  // namespace game
