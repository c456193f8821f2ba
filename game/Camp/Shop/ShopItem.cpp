/*
 * Shows one stock record in a slot and keeps the two in step. SetItem binds the record and routes
 * the frame's clicks through ClickItem to the panel, which opens the trade popup. After a trade
 * DepleteItem lowers the bound record itself, so the tab's stock changes along with the display.
 * SoldOut is the common end state for missing, unknown and used-up entries.
 */
#include "game/Camp/Shop/ShopItem.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Camp/Shop/ShopPanel.h"
#include "game/Managers/LootManager.h"
#include "game/Misc/NumberUtility.h"
#include "game/UI/ItemUIFrame.h"

namespace game {

void ShopItem::SetItem(ShopItemData* data, ShopTypes type) {
    currentData = data;
    ItemScriptableObject* shown = data ? LootManager::GetItemScriptableObject(data->itemId) : nullptr;
    if (itemFrame) {
        itemFrame->item = shown;
        itemFrame->UseNewCustomCount(nullptr, data ? data->itemCount : 0);
        click = itemFrame->OnClick.Subscribe([this](ItemScriptableObject* i) { ClickItem(i); });
        itemFrame->Clickable = true;
        itemFrame->SetupFrame();
    }
    // The slot may still look sold out from its last record, so the banner and icon colour are
    // reset before the check at the end.
    if (soldOutBanner) soldOutBanner->SetActive(false);
    if (coinCount) coinCount->text = shown ? NumberUtility::FormatNumber(static_cast<float>(shown->GetShopValue(type))) : "-";
    if (itemFrame && itemFrame->itemIcon) itemFrame->itemIcon->color = engine::Color::white();
    // Showing an empty slot is no sale, so it stays silent.
    if (!data || !shown || data->itemCount <= 0) SoldOut(false);
}

void ShopItem::SoldOut(bool playSound) {
    if (soldOutBanner) soldOutBanner->SetActive(true);
    if (itemFrame) {
        itemFrame->Clickable = false;
        if (itemFrame->itemIcon) itemFrame->itemIcon->color = engine::Color(0, 0, 0, 1);
    }
    if (coinCount) coinCount->text = "-";
    if (playSound && soldOutSound) soldOutSound->PlayOneShot();
}

bool ShopItem::IsSoldOut() const { return !currentData || currentData->itemCount <= 0; }

void ShopItem::ClickItem(ItemScriptableObject* clicked) {
    if (!itemFrame || !clicked) return;
    int count = itemFrame->GetCount(clicked);
    // The frame's count becomes the popup's upper limit; at 0 nothing opens.
    if (count > 0 && mainPanel) mainPanel->ClickItem(clicked, count, this);
}

void ShopItem::DepleteItem(int amount) {
    if (itemFrame) {
        itemFrame->AdjustItemCount(-amount);
        if (itemFrame->itemIcon && !IsSoldOut()) itemFrame->itemIcon->color = engine::Color::white();
    }
    if (currentData) currentData->itemCount -= amount;
    // Checked after the record is lowered: 3 less 3 leaves 0 and closes the slot with its sound, 3
    // less 2 leaves it open.
    if (IsSoldOut()) SoldOut(true);
}

}  // namespace game
