#pragma once
// The HUD's list of pickup rows: one per item added to the inventory,
// merging repeats while a row is young, capped in length, and scrolling
// expired rows away faster when many pile up.
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Vector.h"
#include "engine/pool/ObjectPool.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/ui/Layout.h"

namespace engine {
struct Template;
}

namespace game {

class Inventory;
class ItemPopup;
class ItemScriptableObject;

class ItemPopupManager : public engine::Behaviour {
public:
    const engine::Template* itemPopup = nullptr;
    Inventory* playerInventory = nullptr;
    engine::Transform* managerTransform = nullptr;
    engine::Handle<engine::VerticalLayoutGroup> layoutGroup;
    float spawnDuration = 0.25f;
    float specialSpawnDuration = 0.5f;
    float spawnDistance = 200;
    float popupDuration = 3;
    float removeDuration = 0.25f;
    int maxPopups = 6;
    int popupPoolCount = 10;
    float popupMinLength = 0.25f;
    float popupCombinePercent = 0.75f;
    engine::Vector2 maxThreshold{5, 10};
    engine::Vector2 maxSpeedMultipliers{1, 10};
    float removeTimer = 0;
    int removeCount = 0;
    engine::Vector3 removeTarget{};
    engine::Vector3 removeDefault{};
    std::vector<ItemPopup*> activePopups;

    void NewPopup(ItemScriptableObject* item, int count);
    void RemovePopup(ItemPopup* popup);
    float GetSpeedMultiplier() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void EnsurePool();
    void Delete();
    float RowHeight(const ItemPopup& popup) const;
    std::unique_ptr<engine::ObjectPool<ItemPopup*>> itemPopupPool;
    engine::Subscription addSubscription;
};

}  // namespace game
