/*
 * Draws an item slot and handles its input. The count comes from ItemCount when UseCustomCount is
 * set, otherwise from the coins or the inventory, and SetupFrame turns it into icon, text and
 * colours. The methods that change the count end by calling SetupFrame, while a change made
 * elsewhere shows only after Refresh. Pointer and selection events share the pointerDown and
 * selected flags, so that a press and a selection do not both scale the slot.
 */
#include "game/UI/ItemUIFrame.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Loot/Coin.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Managers/LootManager.h"
#include "game/Misc/NumberUtility.h"
#include "game/Variables/IntVariable.h"

namespace game {

ItemUIFrame::~ItemUIFrame() = default;

int ItemUIFrame::MinimumCount() const { return UseSmeltingCost && item ? item->smeltingCost : minimumCount; }

int ItemUIFrame::GetCount(const ItemScriptableObject* of) const {
    // A custom count ignores the item passed in, and a counter that is not set reads as 1.
    if (UseCustomCount) return ItemCount ? ItemCount->Value() : 1;
    if (!of) return 0;
    if (of->itemId == "coin") {
        Coin* coin = LootManager::GetCoinObject();
        return coin ? coin->CoinCount() : 0;
    }
    return playerInventory ? playerInventory->CountOf(of->itemId) : 0;
}

void ItemUIFrame::SetupFrame() {
    int count = 0;
    bool missing = false;
    if (UseCustomCount) {
        count = ItemCount ? ItemCount->Value() : 1;
    } else if (item) {
        count = GetCount(item);
        // Tells an item with no inventory entry from one whose entry is at zero. Coins are not
        // looked up in the dictionary, so they are never missing.
        missing = item->itemId != "coin" &&
                  (!playerInventory || playerInventory->InventoryDictionary.find(item->itemId) == playerInventory->InventoryDictionary.end());
    }
    if (itemIcon) itemIcon->sprite = item ? item->itemSprite : (emptyIcon ? emptyIcon->itemSprite : std::string());
    if (itemCountText) {
        LootManager* loot = LootManager::Instance();
        engine::Color yes = loot ? loot->yesColor : engine::Color::white();
        engine::Color no = loot ? loot->noColor : engine::Color::white();
        std::string text = (PrefixX ? "x" : "") + NumberUtility::FormatNumber(static_cast<float>(count));
        engine::Color color = countColor;
        if (DisplayMinimum) {
            text += " / " + std::to_string(MinimumCount());
            color = count < MinimumCount() ? no : yes;
        }
        // Runs last, so it overrides the colour chosen by the minimum: 2 of 5 shows the no colour
        // under DisplayMinimum alone, but the yes colour with this flag.
        if (ColorIfHasItem) color = count <= 0 ? no : yes;
        itemCountText->text = text;
        itemCountText->color = color;
    }
    if (itemIcon) {
        // With blackoutIf0 off, an entry at zero keeps its normal colours, while an item without
        // an entry still goes black.
        bool black = count == 0 && (blackoutIf0 || missing);
        itemIcon->color = black ? engine::Color(0, 0, 0, 1) : engine::Color::white();
    }
    if (rarityBackground) {
        rarityBackground->gameObject()->SetActive(ShowRarity);
        if (LootManager* loot = LootManager::Instance(); loot && item)
            rarityBackground->color = loot->GetRarityColor(item->itemRarity);
    }
}

void ItemUIFrame::AdjustItemCount(int amount) {
    if (UseCustomCount) {
        // Starting at 1 matches what an unset counter displays, so adjusting by 2 gives 3.
        if (!ItemCount) UseNewCustomCount(nullptr, 1);
        ItemCount->SetValue(ItemCount->Value() + amount);
    } else if (item && item->itemId == "coin") {
        if (Coin* coin = LootManager::GetCoinObject()) {
            engine::Vector3 origin = itemIcon ? itemIcon->transform()->position() : transform()->position();
            coin->OnCollect(amount, origin);
        }
    } else if (item && playerInventory && playerInventory->InventoryDictionary.find(item->itemId) != playerInventory->InventoryDictionary.end()) {
        // RemoveFromDictionary takes a positive amount, so -3 removes 3. An item without an entry
        // is not added by this method, and an amount of 0 changes nothing.
        if (amount > 0) playerInventory->AddToDictionary(item->itemId, amount);
        else if (amount < 0) playerInventory->RemoveFromDictionary(item->itemId, -amount);
    }
    SetupFrame();
}

void ItemUIFrame::SetItemCount(int amount) {
    if (UseCustomCount) {
        if (!ItemCount) UseNewCustomCount(nullptr, amount);
        ItemCount->SetValue(amount);
    } else {
        engine::Log::Warning("Item Frame does not use a custom count, use AdjustItemCount instead");
    }
    SetupFrame();
}

void ItemUIFrame::UseNewCustomCount(IntVariable* newCount, int startCount) {
    if (!newCount) {
        // Replacing ownedCount destroys the earlier owned counter, to which ItemCount may still
        // point until it is reassigned below. A counter passed in is not owned and must outlive
        // its use by the frame.
        ownedCount = std::make_unique<IntVariable>();
        newCount = ownedCount.get();
    }
    ItemCount = newCount;
    UseCustomCount = true;
    ItemCount->SetValue(startCount);
    SetupFrame();
}

// Changes only the visuals: item and counter stay, so the next SetupFrame draws them again.
void ItemUIFrame::Empty() {
    if (itemIcon) {
        itemIcon->color = engine::Color(0, 0, 0, 1);
        itemIcon->sprite = emptyIcon ? emptyIcon->itemSprite : std::string();
    }
    if (itemCountText) itemCountText->text = "-";
}

void ItemUIFrame::SetScaleData(bool scale, float amount, float inTime, float outTime) {
    scaleOnClick = scale;
    scaleAmount = amount;
    scaleInTime = inTime;
    scaleOutTime = outTime;
}

void ItemUIFrame::OnClicked() {
    if (frameClicked) return;
    // Set before the listeners run, so a listener that calls OnClicked again does not start a
    // second round. LateUpdate clears it.
    frameClicked = true;
    OnClick.Invoke(item);
}

void ItemUIFrame::OnPointerClick(engine::PointerEventData&) {
    if (Clickable) OnClicked();
}

void ItemUIFrame::OnPointerDown(engine::PointerEventData&) {
    // A selected slot is already enlarged, so a press must not scale it again, nor a release
    // shrink it.
    if (!Clickable || selected) return;
    pointerDown = true;
    if (scaleOnClick) ScaleIn();
}

void ItemUIFrame::OnPointerUp(engine::PointerEventData&) {
    if (!Clickable || selected) return;
    pointerDown = false;
    if (scaleOnClick) ScaleOut();
}

void ItemUIFrame::OnSelect(engine::BaseEventData&) {
    // A selection that arrives during a press is ignored; the release then scales the slot back,
    // and selected stays false.
    if (!Clickable || pointerDown) return;
    selected = true;
    if (scaleOnClick) ScaleIn();
}

void ItemUIFrame::OnDeselect(engine::BaseEventData&) {
    if (!Clickable || pointerDown) return;
    selected = false;
    if (scaleOnClick) ScaleOut();
}

void ItemUIFrame::ScaleIn() {
    if (buttonIn) buttonIn->PlayOneShot();
    // Killing without completing leaves the scale where it is, so the new tween continues from
    // there. Realtime keeps it moving when game time is stopped.
    scaleTween.Kill(false);
    scaleTween = engine::Tweens::Scale(transform(), scaleAmount, scaleInTime).SetRealtime(true).SetLink(gameObject());
}

void ItemUIFrame::ScaleOut() {
    if (buttonOut) buttonOut->PlayOneShot();
    scaleTween.Kill(false);
    scaleTween = engine::Tweens::Scale(transform(), 1.0f, scaleOutTime).SetRealtime(true).SetLink(gameObject());
}

void ItemUIFrame::OnDestroy() { scaleTween.Kill(false); }

}  // namespace game
