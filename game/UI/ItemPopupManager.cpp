/*
 * Turns items added to the inventory into pooled rows under one moving container. NewPopup merges
 * the item into a young row or takes a row from the pool and appends it, so activePopups runs from
 * oldest to newest. RemovePopup only marks a row inactive and lengthens the pending scroll. Update
 * then moves the container, and Delete hands the inactive rows back to the pool. Until Delete
 * runs, activePopups holds both live and leaving rows, so its size is not the live count.
 */
#include "game/UI/ItemPopupManager.h"

#include <algorithm>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/UI/ItemPopup.h"

namespace game {

void ItemPopupManager::EnsurePool() {
    if (itemPopupPool) return;
    // The pool's create callback holds a handle instead of a bare this, so it can return null once
    // the manager is gone.
    engine::Handle<ItemPopupManager> self(this);
    itemPopupPool = std::make_unique<engine::ObjectPool<ItemPopup*>>(
        [self]() -> ItemPopup* {
            if (!self || !self->itemPopup) return nullptr;
            engine::GameObject* go = engine::World::Get().Instantiate(*self->itemPopup, self->managerTransform);
            return go ? go->GetComponent<ItemPopup>() : nullptr;
        },
        [](ItemPopup*& p) {
            if (p) p->gameObject()->SetActive(true);
        },
        [](ItemPopup*& p) {
            if (p) p->gameObject()->SetActive(false);
        },
        [](ItemPopup*& p) {
            if (p) engine::Destroy(p->gameObject());
        },
        true, popupPoolCount, 1 << 30);
}

void ItemPopupManager::Awake() {
    if (!managerTransform) managerTransform = transform();
    removeDefault = removeTarget = managerTransform->localPosition;
}

void ItemPopupManager::OnEnable() {
    if (playerInventory)
        addSubscription = playerInventory->OnAddItem.Subscribe([this](ItemScriptableObject* item, int count) {
            NewPopup(item, count);
        });
}

// The callback captures this, so the subscription must end when the component is disabled.
void ItemPopupManager::OnDisable() { addSubscription = {}; }

void ItemPopupManager::Start() {
    EnsurePool();
    removeDefault = removeTarget = managerTransform->localPosition;
}

void ItemPopupManager::NewPopup(ItemScriptableObject* item, int count) {
    // An id the registry cannot name has no row to show.
    if (!item) return;
    // With a popupDuration of 3 and a popupCombinePercent of 0.75, a row merges up to a lifetime
    // of 2.25. Leaving rows are skipped, so their item gets a new row.
    for (ItemPopup* p : activePopups)
        if (p->active && p->lifetime / popupDuration <= popupCombinePercent && p->CurrentItem() == item->itemId) {
            p->UpdateCount(count);
            return;
        }
    EnsurePool();
    ItemPopup* popup = itemPopupPool->Get();
    if (!popup) return;
    popup->transform()->SetPosition(managerTransform->position());
    popup->transform()->SetAsLastSibling();
    popup->Spawn(this, *item, count);
    activePopups.push_back(popup);

    const auto live = std::count_if(activePopups.begin(), activePopups.end(), [](ItemPopup* p) { return p->active; });
    // The new row is already counted: with maxPopups at 6, the seventh live row pushes one out.
    // popupMinLength is a fraction of popupDuration, so 0.25 of 3 protects rows up to 0.75. If
    // every row is that young, the list stays over the cap.
    if (live > maxPopups)
        for (ItemPopup* p : activePopups)
            if (p->active && p->lifetime / popupDuration > popupMinLength) {
                RemovePopup(p);
                // Stopping here is required: with no scroll time, RemovePopup erases from
                // activePopups and invalidates this loop.
                break;
            }
}

float ItemPopupManager::RowHeight(const ItemPopup& popup) const {
    const engine::RectTransform* r = popup.rect.Get();
    return r ? r->rect().height : 0;
}

void ItemPopupManager::RemovePopup(ItemPopup* popup) {
    if (!popup || !popup->active) return;
    popup->active = false;
    // The first removal at 0.25 sets the timer to 0.5 against a total of 0.25, so progress stays 0
    // until the timer falls below 0.25. Later removals add 0.25 each and prolong the same scroll.
    if (removeTimer <= 0) removeTimer = removeDuration;
    removeTimer += removeDuration;
    ++removeCount;
    if (!activePopups.empty()) {
        const float spacing = layoutGroup ? layoutGroup->spacing : 0;
        removeTarget.y += RowHeight(*activePopups.front()) + spacing;
    }
    // Without a scroll time the rows go at once.
    if (removeDuration <= 0) Delete();
}

float ItemPopupManager::GetSpeedMultiplier() const {
    const float span = maxThreshold.y - maxThreshold.x;
    const float s = span == 0 ? 0
                              : engine::Mathf::Clamp01((static_cast<float>(activePopups.size()) - maxThreshold.x) / span);
    return maxSpeedMultipliers.x + (maxSpeedMultipliers.y - maxSpeedMultipliers.x) * s;
}

void ItemPopupManager::Update() {
    if (removeTimer <= 0) return;
    removeTimer -= engine::Time::deltaTime * GetSpeedMultiplier();
    const float total = removeDuration * static_cast<float>(removeCount);
    const float progress = total > 0 ? engine::Mathf::Clamp01(1 - removeTimer / total) : 1;
    managerTransform->localPosition = removeDefault + (removeTarget - removeDefault) * progress;
    if (removeTimer <= 0) Delete();
}

void ItemPopupManager::Delete() {
    // Inactive rows are gathered first because erasing inside the loop over activePopups would
    // invalidate it.
    std::vector<ItemPopup*> gone;
    for (ItemPopup* p : activePopups)
        if (!p->active) gone.push_back(p);
    for (ItemPopup* p : gone) {
        activePopups.erase(std::find(activePopups.begin(), activePopups.end(), p));
        EnsurePool();
        itemPopupPool->Release(p);
    }
    removeTimer = 0;
    removeCount = 0;
    removeTarget = removeDefault;
    managerTransform->localPosition = removeDefault;
}

}  // namespace game
