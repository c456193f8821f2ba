#pragma once
// The camp's card of the pinned upgrade: its name with the level the next
// purchase reaches and one cost row per price component, redrawn at most
// every tick while counts change. Built at start only.
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class Canvas;
class Text;
class Transform;
struct Template;
}  // namespace engine

namespace game {

class Coin;
class GameData;
class Inventory;
class ItemScriptableObject;
class ItemUICost;
class UnlockableSO;

class PinnedUpgrade : public engine::Behaviour {
public:
    GameData* gameData = nullptr;
    Inventory* playerInventory = nullptr;
    engine::Handle<engine::Canvas> canvas;
    UnlockableSO* unlockable = nullptr;
    engine::Handle<engine::Text> title;
    const engine::Template* costTemplate = nullptr;
    engine::Handle<engine::Transform> costRoot;
    Coin* coin = nullptr;
    float refreshTickRate = 0.1f;
    std::vector<engine::Handle<ItemUICost>> costs;

    void Setup();
    bool ShouldRefresh() const { return shouldRefresh; }

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void CreateCostObject(ItemScriptableObject* item, int cost);
    engine::Subscription inventoryChanged, coinsChanged;
    float refreshTime = 0;
    bool shouldRefresh = false;
};

}  // namespace game
