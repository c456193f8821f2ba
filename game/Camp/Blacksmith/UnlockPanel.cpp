/*
 * Draws one unlockable with its price and carries a purchase through to the redraw. ShowUnlock
 * stores the unlockable and calls SetPanel, which rebuilds the texts, cost rows, pin and buy
 * button. While the popup is displayed, inventory and coin changes refresh only the button and the
 * row counts through LiveUpdate. BuyUnlock hands BuyUnlockFinish to the upgrade animation as a
 * callback, so availability and cost are checked again at that point, before FinishPurchase
 * notifies listeners and shows the panel anew. IsUnlockAvailable is the shared test behind the
 * drawing, the button and the purchase.
 */
#include "game/Camp/Blacksmith/UnlockPanel.h"

#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Events/UpgradeAnimationGameEvent.h"
#include "game/Loot/Coin.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Managers/LootManager.h"
#include "game/Misc/NumberUtility.h"
#include "game/Saving/GameData.h"
#include "game/UI/ItemUICost.h"
#include "game/UI/NewGridLayoutGroup.h"
#include "game/UI/Popup.h"
#include "game/UI/UIExtensions.h"
#include "game/Unlockables/PotionSO.h"
#include "game/Unlockables/UnlockableSO.h"

namespace game {

namespace {
std::string General(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}
}  // namespace

void UnlockPanel::Awake() {
    // Without pooling, the rows already in the list are destroyed here, since SetPanel will create
    // its own each time.
    if (!poolCosts) {
        for (auto& row : costItems)
            if (row) engine::World::Get().Destroy(row->gameObject());
        costItems.clear();
    }
    // Remembers the layout's own bottom padding, because SetPanel overwrites it for short cost
    // lists and has to put it back for longer ones.
    if (costLayoutGroup) initPadding = costLayoutGroup->padding.bottom;
}

void UnlockPanel::OnEnable() {
    if (playerInventory) inventoryChanged = playerInventory->OnUpdateInventory.Subscribe([this] { LiveUpdate(); });
    coinsChanged = Coin::OnCoinCountChanged.Subscribe([this] { LiveUpdate(); });
}

void UnlockPanel::OnDisable() {
    inventoryChanged.Reset();
    coinsChanged.Reset();
}

void UnlockPanel::LiveUpdate() {
    // A closed popup needs no refresh: ShowUnlock redraws everything before it displays the popup
    // again.
    if (!popup || !popup->IsDisplaying()) return;
    SetBuyButton();
    for (auto& row : costItems)
        if (row && row->gameObject()->activeSelf()) row->UpdateCount();
}

// Tells whether there is still something to buy, without regard to the price; SetBuyButton adds
// the affordability test.
bool UnlockPanel::IsUnlockAvailable() const {
    if (!unlockable) return false;
    switch (unlockable->reward) {
        case UnlockableSO::UnlockRewards::Stat: return !unlockable->UnlockMaxed();
        case UnlockableSO::UnlockRewards::Item: {
            ItemScriptableObject* item = unlockable->itemReward;
            if (!item) return true;
            // An item reward counts as taken while the inventory holds one. A key also counts as
            // taken once its cave is unlocked, even if the key itself is no longer held.
            if (playerInventory && playerInventory->CountOf(item->itemId) > 0) return false;
            if (item->IsKey() && gameData && gameData->IsCaveUnlocked(item->keyCaveVariant)) return false;
            return true;
        }
        case UnlockableSO::UnlockRewards::Potion: {
            PotionSO* potion = unlockable->potionReward;
            // A potion is finished only when its unlock is maxed and its tier equals its visual
            // tier. While the two tiers differ, it can still be bought.
            return !(unlockable->UnlockMaxed() && potion && potion->Tier() == potion->VisualTier);
        }
    }
    return true;
}

void UnlockPanel::ShowUnlock(UnlockableSO* show, bool popupAnimation, const std::string& iconMaterial) {
    unlockable = show;
    SetPanel();
    (void)iconMaterial;  // the icon takes no material of its own yet
    if (popupAnimation && popup) popup->Display();
}

void UnlockPanel::HideUnlock() {
    if (popup && popup->IsDisplaying()) popup->Hide();
    // Pooled rows stay for the next unlockable; without pooling they are dropped as soon as the
    // panel closes.
    if (!poolCosts) DeletePool();
}

void UnlockPanel::SetPanel() {
    if (!unlockable) return;
    bool available = IsUnlockAvailable();
    bool potion = unlockable->isPotionReward();
    if (unlockIcon) unlockIcon->sprite = unlockable->unlockIcon;
    if (unlockTitle) unlockTitle->text = titleStyle + unlockable->UnlockName();
    std::string desc = bodyStyle + unlockable->UnlockDesc();

    if (unlockDesc && (unlockable->isStatReward() || potion)) {
        std::string preview;
        std::string next = UIExtensions::HexRgb(previewNextColor);
        std::string previous = UIExtensions::HexRgb(previewPreviousColor);
        // Potions take this branch even when unavailable, so the "MAXED" text below appears for
        // stat rewards only.
        if (available || potion) {
            if (unlockable->overwriteRewardText) {
                // Visual tiers count from 1 and reward texts from 0, so tier 3 reads text 2. Stats
                // use their own index.
                int index = potion ? (unlockable->potionReward ? unlockable->potionReward->VisualTier - 1 : 0)
                                   : (unlockable->statReward ? unlockable->statReward->StatIndex() : 0);
                preview = previewStyle + "<color=#" + next + ">" + unlockable->GetLocalizedReward(index);
            } else if (unlockable->statReward) {
                std::string x = unlockable->showAsMultiplier ? "x" : "";
                // The present value comes first and the next one second: 1.5 and 2 with the
                // multiplier flag read "1.5x > 2x", each in its own colour.
                preview = previewStyle + "<color=#" + previous + ">" +
                          General(unlockable->statReward->GetStatValue(0)) + x + "</color> > <color=#" + next + ">" +
                          General(unlockable->statReward->GetStatValue(1)) + x;
            }
        } else {
            preview = previewStyle + "<color=#" + previous + ">MAXED";
        }
        // Without a preview field of its own, the preview becomes an extra line of the
        // description, which is why the description is written only after this.
        if (unlockPreviewText) unlockPreviewText->text = preview;
        else desc += "\n" + preview;
    }
    if (unlockDesc) unlockDesc->text = desc;

    if (poolCosts) {
        // Switching all rows off marks them as free; CreateNewCost then reuses the inactive ones
        // from the front of the list.
        for (auto& row : costItems)
            if (row) row->gameObject()->SetActive(false);
    } else {
        DeletePool();
    }

    if (available || potion) {
        int coins = unlockable->GetUnlockCoinCost();
        Coin* coin = LootManager::GetCoinObject();
        if (!coin) coin = unlockable->coinObject;
        if (coins > 0 && coin) CreateNewCost(coin->CoinItem(), coins);
        const UnlockCost& cost = unlockable->GetUnlockCost(potion);
        int inputs = 0;
        for (auto& input : cost.unlockInputs) {
            // Counts the inputs of the price but not the coin row, and includes inputs without an
            // item although they get no row.
            ++inputs;
            if (input.item) CreateNewCost(input.item, input.cost);
        }
        if (maxedTextObject) maxedTextObject->SetActive(false);
        if (costLayoutGroup) {
            // With the default limit of 3, two inputs give a constraint count of 1 and the
            // first-row padding, while three give regularRowCount and the padding saved in Awake.
            bool oneRow = inputs < minItemsFirstRow;
            costLayoutGroup->constraintCount = oneRow ? 1 : regularRowCount;
            costLayoutGroup->padding.bottom = oneRow ? firstRowPadding : initPadding;
        }
    } else if (maxedTextObject) {
        maxedTextObject->SetActive(true);
    }

    if (pinButton) {
        // An unlockable without a stat type has nothing to store as a pin, and a maxed one needs
        // none. The toggle's parent is hidden, so whatever sits beside the toggle under it goes
        // too.
        bool hide = unlockable->unlockType == StatSO::StatTypes::None || unlockable->UnlockMaxed();
        if (auto* parent = pinButton->transform()->parent()) parent->gameObject()->SetActive(!hide);
        if (!hide)
            pinButton->SetIsOnWithoutNotify(gameData && gameData->pinnedUnlockable == unlockable->unlockType);
    }
    SetBuyButton();
}

void UnlockPanel::SetBuyButton() {
    if (!unlockable) return;
    bool available = IsUnlockAvailable();
    if (buyButton) buyButton->interactable = available && unlockable->IsAffordable(unlockable->isPotionReward());
    if (buyButtonText) buyButtonText->text = available ? buyText : maxText;
}

// Fills one cost row, taking an inactive one if pooling is on and instantiating the template
// otherwise. The pool therefore grows to the longest price shown so far.
void UnlockPanel::CreateNewCost(ItemScriptableObject* item, int cost) {
    ItemUICost* row = nullptr;
    if (poolCosts)
        for (auto& existing : costItems)
            if (existing && !existing->gameObject()->activeSelf()) {
                row = existing.Get();
                break;
            }
    if (!row) {
        if (!costItemTemplate) {
            engine::Log::Error("The purchase panel has no cost row template");
            return;
        }
        engine::Transform* parent = costParent ? costParent.Get() : transform();
        engine::GameObject* go = engine::World::Get().Instantiate(*costItemTemplate, parent);
        row = go->GetComponent<ItemUICost>();
        if (!row) {
            engine::Log::Error("The cost row template has no cost row");
            return;
        }
        costItems.emplace_back(row);
    }
    // Activated before the next call looks for a free row; otherwise that call would pick this one
    // again and overwrite it.
    row->gameObject()->SetActive(true);
    row->playerInventory = playerInventory;
    row->ChangeItem(item, cost);
    row->SetCost(cost);
}

// Destroys every child of costParent, not just the listed rows, so nothing lasting should be
// placed under it. Counting down keeps the remaining indices valid even if a child leaves the list
// at once.
void UnlockPanel::DeletePool() {
    if (costParent)
        for (int i = costParent->childCount() - 1; i >= 0; --i)
            engine::World::Get().Destroy(costParent->GetChild(i)->gameObject());
    costItems.clear();
}

void UnlockPanel::BuyUnlock() {
    if (!unlockable || !popup || !popup->IsDisplaying()) return;
    // With no animation event assigned, the purchase completes within this call.
    if (!triggerUpgradeAnimation) return BuyUnlockFinish();
    // The callback runs later and the panel may be gone by then; the handle turns it into a no-op
    // where a bare pointer would dangle.
    engine::Handle<UnlockPanel> self(this);
    triggerUpgradeAnimation->Raise(UpgradeAnimationData(
        unlockable,
        [self] {
            if (self) self->BuyUnlockFinish();
        },
        nullptr));
}

void UnlockPanel::BuyUnlockFinish() {
    if (!unlockable) return;
    // The reveal ran for a while: the forge or another screen may have spent
    // the cost, or the level may be gone. Nothing is granted then.
    if (!IsUnlockAvailable()) {
        engine::Log::Warning("Purchase of '" + unlockable->name + "' dropped: it is no longer available");
        return;
    }
    if (!unlockable->Purchase(false)) {
        engine::Log::Warning("Purchase of '" + unlockable->name + "' dropped: the cost is no longer held");
        return;
    }
    FinishPurchase();
}

// Runs the responses first and redraws last, so the redraw shows what they changed. The pin is
// cleared before the redraw, which reads it to set the toggle.
void UnlockPanel::FinishPurchase() {
    if (onBuyUnlock) onBuyUnlock();
    OnBuyUnlockStatic.Invoke();
    if (gameData && gameData->pinnedUnlockable == unlockable->unlockType)
        gameData->pinnedUnlockable = StatSO::StatTypes::None;
    ShowUnlock(unlockable, popupOnBuy);
}

void UnlockPanel::OnTogglePin(bool value) {
    if (!unlockable || !gameData) return;
    // There is a single pin slot, so pinning one unlockable replaces the previous pin.
    gameData->pinnedUnlockable = value ? unlockable->unlockType : StatSO::StatTypes::None;
}

}  // namespace game
