/*
 * Builds the card once from the saved pinned unlockable, then keeps its counts fresh. Setup
 * resolves the unlockable, hides the canvas if there is nothing left to buy, and otherwise creates
 * one row for coins and one for each item. Inventory and coin events only raise a flag, which
 * Update turns into row updates on its next tick.
 */
#include "game/UI/PinnedUpgrade.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/Loot/Coin.h"
#include "game/Loot/Inventory.h"
#include "game/Managers/LootManager.h"
#include "game/Saving/GameData.h"
#include "game/UI/ItemUICost.h"
#include "game/Unlockables/UnlockableSO.h"

namespace game {

void PinnedUpgrade::Start() { Setup(); }

void PinnedUpgrade::OnEnable() {
    if (playerInventory) inventoryChanged = playerInventory->OnUpdateInventory.Subscribe([this] { shouldRefresh = true; });
    coinsChanged = Coin::OnCoinCountChanged.Subscribe([this] { shouldRefresh = true; });
}

void PinnedUpgrade::OnDisable() {
    inventoryChanged.Reset();
    coinsChanged.Reset();
}

void PinnedUpgrade::Setup() {
    // A null unlockable also stops Update, so a hidden card does no refresh work.
    unlockable = gameData ? LootManager::GetUnlockable(gameData->pinnedUnlockable) : nullptr;
    if (!unlockable || unlockable->UnlockMaxed()) {
        unlockable = nullptr;
        if (canvas) canvas->SetEnabled(false);
        return;
    }
    if (canvas) canvas->SetEnabled(true);
    // Walks backwards because detaching a child shifts the indices of those after it.
    if (costRoot)
        for (int i = costRoot->childCount() - 1; i >= 0; --i) {
            engine::GameObject* child = costRoot->GetChild(i)->gameObject();
            child->transform()->SetParent(nullptr);
            engine::World::Get().Destroy(child);
        }
    costs.clear();
    std::string text = unlockable->UnlockName();
    // The numeral is one above the stat index, so index 2 is written as the numeral for 3.
    if (unlockable->isStatReward() && unlockable->statReward)
        text += " " + UnlockableSO::IndexToNumeral(unlockable->statReward->StatIndex() + 1);
    if (title) title->text = text;
    // A price of zero or less gets no coin row.
    if (int coins = unlockable->GetUnlockCoinCost(); coins > 0) {
        Coin* c = coin ? coin : LootManager::GetCoinObject();
        if (c) CreateCostObject(c->CoinItem(), coins);
    }
    for (const UnlockInput& input : unlockable->GetUnlockCost(false).unlockInputs)
        if (input.item) CreateCostObject(input.item, input.cost);
}

void PinnedUpgrade::CreateCostObject(ItemScriptableObject* item, int cost) {
    if (!costTemplate) {
        engine::Log::Error("The pinned upgrade has no cost row template");
        return;
    }
    engine::Transform* parent = costRoot ? costRoot.Get() : transform();
    auto* row = engine::World::Get().Instantiate(*costTemplate, parent)->GetComponent<ItemUICost>();
    if (!row) {
        engine::Log::Error("The pinned upgrade's cost row template has no cost row");
        return;
    }
    // Rows stack down from the top of their root; the card is built once.
    if (auto* rect = engine::RectTransform::Of(row->gameObject())) {
        float height = rect->sizeDelta.y;
        float top = costRoot ? engine::RectTransform::Of(costRoot->gameObject())->sizeDelta.y / 2 : 0;
        // The row count so far picks the slot. With a root 300 high and rows of 60, top is 150 and
        // the rows land at 120, 60 and 0.
        rect->SetAnchoredPosition({0, top - height / 2 - height * static_cast<float>(costs.size())});
    }
    row->playerInventory = playerInventory;
    row->ChangeItem(item, 0);
    row->SetCost(cost);
    // Added last, since the position above needs the count without this row.
    costs.emplace_back(row);
}

// Bursts of changes redraw the rows at most once a tick.
void PinnedUpgrade::Update() {
    if (!unlockable) return;
    refreshTime += engine::Time::deltaTime;
    if (refreshTime < refreshTickRate) return;
    // The timer restarts even when nothing changed, so a later change waits at most about one
    // tick.
    refreshTime = 0;
    if (!shouldRefresh) return;
    shouldRefresh = false;
    for (auto& row : costs)
        if (row) row->UpdateCount();
}

}  // namespace game
