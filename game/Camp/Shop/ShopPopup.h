/*
 * Holds one pending trade: the item, how many, the bounds of that number and whether it is a
 * purchase or a sale, beside the widgets that show and edit it. Display takes the item, the
 * largest amount, the trade type and the slot from its caller. Widgets, popup and slot are held by
 * handle, while the inventory, coin variables, dialogue and items are plain pointers that start
 * null.
 */
#pragma once
// The quantity popup of both shop tabs: pick how many with the step, limit
// and slider controls or by typing, see the trade and carry it out.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "game/Loot/ShopTypes.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class InputField;
class Slider;
class Text;
}  // namespace engine

namespace game {

class DialogueGameEvent;
class DialogueSO;
class IntVariable;
class Inventory;
class ItemScriptableObject;
class Popup;
class ShopItem;

class ShopPopup : public engine::Behaviour {
public:
    engine::Handle<Popup> popup;
    engine::Handle<engine::CanvasGroup> resultsCanvas;
    engine::Handle<engine::Button> acceptButton;
    engine::Handle<engine::Text> titleText;
    engine::Handle<engine::Image> itemImage;
    engine::Handle<engine::Text> itemText, coinText;
    // Colours are red, green, blue and alpha as fractions of 1, so both of these are fully opaque.
    engine::Color redColor{0.9f, 0.25f, 0.2f, 1}, greenColor{0.3f, 0.85f, 0.3f, 1};
    engine::Handle<engine::Image> popupGradient;
    engine::Handle<engine::Button> minButton, maxButton, backButton, forwardButton;
    engine::Handle<engine::Slider> slider;
    engine::Handle<engine::InputField> inputField;
    engine::Color onColor = engine::Color::white(), offColor{0.5f, 0.5f, 0.5f, 1};
    float btnFadeTime = 0.5f;
    engine::Handle<engine::Text> inlineText;
    // Locale keys.
    std::string buyYesText = "shop_buy_yes", buyNoText = "shop_buy_no", sellText = "shop_sell_owned",
                buyHeaderText = "shop_buy_header", sellHeaderText = "shop_sell_header";
    // Plain pointers, unlike the handles above: they do not notice when their target goes, so the
    // targets must outlive their use here.
    Inventory* playerInventory = nullptr;
    IntVariable *totalCoinsEarnt = nullptr, *totalCoinsSpent = nullptr, *totalUsedShop = nullptr;
    DialogueGameEvent* triggerDialogue = nullptr;
    DialogueSO* resellDialogue = nullptr;

    ItemScriptableObject* item = nullptr;
    // The count and both bounds start at 1, which leaves a range of a single value until other
    // bounds are set.
    int itemCount = 1;
    int minCount = 1;
    int maxCount = 1;
    ShopTypes currentType = ShopTypes::Buy;
    engine::Handle<ShopItem> currentShopItem;
    ItemScriptableObject* lastBought = nullptr;

    // The count controls' configured responses, held for the popup's life.
    engine::SubscriptionSet controlResponses;

    // After every trade.
    static inline engine::Event<> OnShopUsedStatic;

    void Display(ItemScriptableObject* shown, int maxAmount, ShopTypes type, ShopItem* slot);
    void UpdateCount();
    // Const like Price, so asking cannot change the item, the count or the trade type.
    bool CanAfford() const;
    void Accept();
    void AdjustCount(int amount);
    void SliderSetCount();
    void InputFieldSetCount();
    void ResetInputFieldCaret();
    int Price() const;

    void OnDestroy() override;

private:
    void Tint(engine::Button* button, bool on);
    engine::Tween tints[4];
};

}  // namespace game
