/*
 * Runs the trade popup, where the player picks an amount of one item and buys or sells it. Display
 * loads the item, limits, direction and slot, so it comes before the rest. The slider, the input
 * field and AdjustCount each set itemCount and end in UpdateCount, which redraws the widgets from
 * it. Accept tests the trade again, moves coins and items, lowers the slot's stock, counts the use
 * and hides the popup.
 */
#include "game/Camp/Shop/ShopPopup.h"

#include <algorithm>
#include <charconv>

#include "engine/scene/GameObject.h"
#include "engine/text/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UITweens.h"
#include "game/Camp/Shop/ShopItem.h"
#include "game/Dialogue/DialogueSO.h"
#include "game/Events/DialogueGameEvent.h"
#include "game/Loot/Coin.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Managers/LootManager.h"
#include "game/Misc/NumberUtility.h"
#include "game/UI/CoinAnimation.h"
#include "game/UI/CoinDisplay.h"
#include "game/UI/Popup.h"
#include "game/Variables/IntVariable.h"

namespace game {

namespace {
std::string Number(int n) { return NumberUtility::FormatNumber(static_cast<float>(n)); }
// A counter that is not wired up is skipped.
void Add(IntVariable* v, int n) {
    if (v) v->SetValue(v->Value() + n);
}
}  // namespace

// The price of one unit in the current direction; 0 while no item is loaded.
int ShopPopup::Price() const { return item ? item->GetShopValue(currentType) : 0; }

void ShopPopup::Display(ItemScriptableObject* shown, int maxAmount, ShopTypes type, ShopItem* slot) {
    if (!shown) return;
    if (popup) popup->Display();
    item = shown;
    itemCount = 1;
    if (inputField) inputField->SetTextWithoutNotify("1");
    maxCount = maxAmount;
    // With one unit the slider would run from 1 to 1 and could not move, so its low end drops to
    // 0. A stock of 5 gives 1 to 5, a stock of 1 gives 0 to 1.
    minCount = maxAmount == 1 ? 0 : 1;
    if (slider) {
        slider->maxValue = static_cast<float>(maxAmount);
        slider->minValue = static_cast<float>(minCount);
        // Only a starting position: UpdateCount below moves the slider to itemCount, which is 1.
        slider->SetValueWithoutNotify(slider->minValue);
    }
    currentType = type;
    currentShopItem = slot;
    auto& loc = engine::Localization::Get();
    bool buy = type == ShopTypes::Buy;
    if (titleText) titleText->text = loc.GetString(buy ? buyHeaderText : sellHeaderText, {item->ItemName()});
    if (itemImage) itemImage->sprite = item->itemSprite;
    if (buy) {
        if (itemText) itemText->color = greenColor;
    } else {
        if (coinText) coinText->color = greenColor;
        if (itemText) itemText->color = redColor;
    }
    if (popupGradient) popupGradient->color = buy ? greenColor : redColor;
    if (acceptButton) acceptButton->interactable = true;
    UpdateCount();
}

// Buying is tested against the player's coins, selling against the number owned. A count of 0 is
// refused, which covers the slider's low end for a single item.
bool ShopPopup::CanAfford() const {
    if (itemCount <= 0 || !item) return false;
    if (currentType == ShopTypes::Buy) {
        Coin* coin = LootManager::GetCoinObject();
        // Widened before multiplying, since 50,000 units at 50,000 coins make 2,500,000,000, more
        // than an int holds.
        return coin && static_cast<int64_t>(coin->CoinCount()) >= static_cast<int64_t>(Price()) * itemCount;
    }
    return playerInventory && playerInventory->CountOf(item->itemId) >= itemCount;
}

void ShopPopup::UpdateCount() {
    if (!item) return;
    bool affordable = CanAfford();
    if (acceptButton) acceptButton->interactable = affordable;
    if (resultsCanvas) resultsCanvas->alpha = affordable ? 1.0f : 0.5f;
    if (inputField) inputField->SetTextWithoutNotify(std::to_string(itemCount));
    auto& loc = engine::Localization::Get();
    int total = Price() * itemCount;
    if (currentType == ShopTypes::Buy) {
        if (itemText) itemText->text = "+" + Number(itemCount);
        if (coinText) coinText->text = "-" + Number(total);
        if (inlineText) {
            // A count of 0 leaves the line blank, as the refusal there is not about coins.
            inlineText->text = affordable ? loc.GetString(buyYesText) : itemCount <= 0 ? "" : loc.GetString(buyNoText);
            inlineText->color = affordable ? greenColor : redColor;
        }
    } else {
        if (itemText) itemText->text = "-" + Number(itemCount);
        if (coinText) coinText->text = "+" + Number(total);
        if (inlineText) {
            int owned = playerInventory ? playerInventory->CountOf(item->itemId) : 0;
            inlineText->text = loc.GetString(sellText, {std::to_string(owned)});
            inlineText->color = affordable ? greenColor : redColor;
        }
    }
    // The limits only tint the buttons; it is the clamp in AdjustCount that stops the count from
    // passing them.
    bool atMin = itemCount <= minCount, atMax = itemCount >= maxCount;
    Tint(minButton.Get(), !atMin);
    Tint(backButton.Get(), !atMin);
    Tint(maxButton.Get(), !atMax);
    Tint(forwardButton.Get(), !atMax);
    // Set without notifying, so redrawing the slider is not taken for a new choice by the player.
    if (slider) slider->SetValueWithoutNotify(static_cast<float>(itemCount));
    ResetInputFieldCaret();
}

void ShopPopup::Tint(engine::Button* button, bool on) {
    if (!button) return;
    auto* image = button->GetComponent<engine::Image>();
    if (!image) return;
    // Each button has its own tween slot, so a new tint stops only that button's running fade. The
    // forward button is what remains for slot 3.
    int slot = button == minButton.Get() ? 0 : button == backButton.Get() ? 1 : button == maxButton.Get() ? 2 : 3;
    tints[slot].Kill(false);
    tints[slot] = engine::UITweens::ColorTo(image, on ? onColor : offColor, btnFadeTime);
}

void ShopPopup::AdjustCount(int amount) {
    // std::clamp needs its low bound no higher than its high one, which the inner max guarantees.
    // In a range of 1 to 10, a count of 3 plus 10 stops at 10, and minus 10 stops at 1.
    itemCount = std::clamp(itemCount + amount, minCount, std::max(minCount, maxCount));
    UpdateCount();
}

void ShopPopup::SliderSetCount() {
    // The cast drops any fraction, so 2.9 counts as 2.
    if (slider) itemCount = static_cast<int>(slider->value());
    UpdateCount();
}

void ShopPopup::InputFieldSetCount() {
    int parsed = 0;
    const std::string& text = inputField ? inputField->text() : std::string();
    auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The whole text has to be one positive number that fits an int. An empty field, "12a", "-3"
    // or too many digits all fall back to 1, while 25 with a maximum of 10 is cut to 10 below.
    if (err != std::errc() || end != text.data() + text.size() || parsed <= 0) parsed = 1;
    itemCount = std::min(parsed, maxCount);
    UpdateCount();
}

void ShopPopup::ResetInputFieldCaret() {
    if (inputField) inputField->MoveCaretToEnd();
}

void ShopPopup::Accept() {
    // The popup may sit open while coins or stock change underneath (or the
    // button is pressed twice in a frame): the trade is checked again.
    if (acceptButton && !acceptButton->interactable) return;
    ShopItem* slot = currentShopItem.Get();
    // CanAfford covers the player's side, coins or owned items; the last test covers the stock
    // left in the slot, for selling as well as buying.
    if (!item || !slot || !CanAfford() || !slot->currentData || slot->currentData->itemCount < itemCount) {
        // A refused trade leaves the popup open with the button off until the next UpdateCount
        // decides again.
        if (acceptButton) acceptButton->interactable = false;
        return;
    }
    // Switched off before anything is moved, so a second press stops at the check on top.
    if (acceptButton) acceptButton->interactable = false;
    Coin* coin = LootManager::GetCoinObject();
    engine::Vector3 origin = acceptButton ? acceptButton->transform()->position() : engine::Vector3{};
    int total = Price() * itemCount;
    if (currentType == ShopTypes::Buy) {
        if (coin) coin->AdjustCount(-total, false);
        Add(totalCoinsSpent, total);
        if (playerInventory) playerInventory->AddToDictionary(item->itemId, itemCount);
        // Remembered so that selling the same item next can raise the resell dialogue.
        lastBought = item;
    } else {
        if (playerInventory) playerInventory->RemoveFromDictionary(item->itemId, itemCount);
        if (coin) coin->AdjustCount(total, false);
        // The coin animation is fed only when there are coins to show and something listens.
        if (total > 0 && CoinAnimation::OnCollectCoin.HasSubscribers())
            CoinAnimation::OnCollectCoin.Invoke(CoinCollectData(origin, CoinDisplay::StaticIconPosition, total));
        Add(totalCoinsEarnt, total);
        // Raised once: hasViewed is set right after and blocks it from then on.
        if (lastBought == item && resellDialogue && !resellDialogue->hasViewed) {
            if (triggerDialogue) triggerDialogue->Raise(std::make_shared<DialogueEventData>(resellDialogue, nullptr));
            resellDialogue->hasViewed = true;
        }
        // Any sale forgets the purchase, so buying A, selling B and then selling A raises nothing.
        lastBought = nullptr;
    }
    // Lowers the stock record through the slot, which turns sold out when nothing is left.
    slot->DepleteItem(itemCount);
    // Counts trades, not units: selling 20 at once adds 1.
    Add(totalUsedShop, 1);
    OnShopUsedStatic.Invoke();
    if (popup) popup->Hide();
}

void ShopPopup::OnDestroy() {
    // Stops the button fades so that none runs on after the popup is gone.
    for (auto& t : tints) t.Kill(false);
}

}  // namespace game
