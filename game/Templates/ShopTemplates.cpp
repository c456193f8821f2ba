/*
 * Builds the trader's interface: a shop window with a buy row and a sell row, and one quantity
 * popup that both rows share. Row fills a ShopPanel with slots whose rarity limits come from
 * SlotRarities, and adds the restock timer with its pay button. QuantityPopup wires the buttons,
 * the number field and the slider to a single ShopPopup, so each way of choosing an amount ends in
 * that object. BuildShop calls both and links them at the end, as the rows are made before the
 * popup exists.
 */
#include "game/Templates/ShopTemplates.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/scene/DeferAwakeScope.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/Achievements/AchievementDatabase.h"
#include "game/Camp/Shop/ShopItem.h"
#include "game/Camp/Shop/ShopPanel.h"
#include "game/Camp/Shop/ShopPopup.h"
#include "game/Loot/Coin.h"
#include "game/Saving/GameData.h"
#include "game/Templates/ForgeTemplates.h"
#include "game/UI/ButtonResponse.h"
#include "game/UI/ItemUIFrame.h"
#include "game/UI/Popup.h"
#include "game/UI/RefreshPanel.h"
#include "game/UI/UIFactory.h"

namespace game {

namespace {
using R = ItemScriptableObject::ItemRarities;
const engine::Color kPanel{0.28f, 0.2f, 0.14f, 1};

// Builds one row, for buying or selling; the type chooses the heading and is passed on to the
// panel. Its buyPopup is left unset for BuildShop to fill in.
ShopPanel* Row(engine::Transform* body, const char* name, float y, ShopTypes type, ShopDataScriptableObject* data,
               GameData* gameData, ItemScriptableObject* defaultItem, UnlockableSO* startingKey) {
    auto& loc = engine::Localization::Get();
    engine::Transform* row = UIFactory::Element(name, body, {0, y}, {1500, 330})->transform();
    auto* panel = row->gameObject()->AddComponent<ShopPanel>();
    panel->shopData = data;
    panel->shopType = type;
    panel->defaultItem = defaultItem;
    panel->gameData = gameData;
    panel->startingKey = startingKey;
    // Must be set before the loop below, which copies it into each slot's frame. It stays null
    // when there is no game data.
    panel->inventory = gameData ? gameData->playerInventory : nullptr;
    UIFactory::Label("Heading", row, {-560, 140}, {360, 50},
                     loc.GetString(type == ShopTypes::Buy ? "shop_buy_tab" : "shop_sell_tab"), 40);
    const auto& rarities = ShopTemplates::SlotRarities();
    for (size_t i = 0; i < rarities.size(); ++i) {
        // Six slots at steps of 240 run from -600 to 600. A seventh would sit at 840, past the
        // window's edge at 800, so a longer rarity list needs a new spacing.
        float x = -600 + 240 * static_cast<float>(i);
        engine::GameObject* go = UIFactory::Element("Slot" + std::to_string(i), row, {x, 10}, {180, 180});
        // Has to come first: it gives the object the ItemUIFrame that is fetched just below and
        // used without a null check.
        ForgeTemplates::BuildItemSlot(*go);
        auto* slot = go->AddComponent<ShopItem>();
        slot->mainPanel = panel;
        slot->itemFrame = go->GetComponent<ItemUIFrame>();
        slot->itemFrame->playerInventory = panel->inventory;
        slot->itemFrame->ShowRarity = true;
        slot->itemFrame->scaleOnClick = true;
        slot->itemFrame->PrefixX = true;
        slot->rarityMin = rarities[i].first;
        slot->rarityMax = rarities[i].second;
        slot->coinCount = UIFactory::Label("Price", go->transform(), {0, -120}, {180, 44}, "", 34);
        engine::Image* banner =
            UIFactory::Image("SoldOut", go->transform(), {0, 0}, {180, 56}, {0.6f, 0.1f, 0.1f, 0.9f}, "UISprite");
        UIFactory::Label("Text", banner->transform(), {0, 0}, {180, 56}, loc.GetString("shop_sold_out"), 30);
        // Hidden from the start; the slot keeps the banner object itself, so it can be switched on
        // without a search.
        banner->gameObject()->SetActive(false);
        slot->soldOutBanner = banner->gameObject();
        panel->items.emplace_back(slot);
    }
    auto* refresh = row->gameObject()->AddComponent<RefreshPanel>();
    refresh->autoRefresh = true;
    refresh->refreshMins = 720;
    refresh->payCount = 2000;
    refresh->timerText = UIFactory::Label("Timer", row, {300, 140}, {500, 44}, "", 30);
    engine::Button* pay = UIFactory::Button("Restock", row, {640, 140}, loc.GetString("shop_restock"), {240, 60});
    refresh->payButton = pay;
    engine::Handle<RefreshPanel> r(refresh);
    // Each row has a RefreshPanel of its own, and the button reaches that one only, so paying in
    // the buy row does not call the sell row's refresh.
    ButtonResponse::On(pay, [r] {
        if (r) r->PayToRefresh();
    });
    panel->refreshPanel = refresh;
    return panel;
}

// Builds the popup where the player sets how many items to trade. Game data is optional: without
// it, or without its achievement database, the inventory or the three counters are left unset and
// the popup is built all the same.
ShopPopup* QuantityPopup(engine::Transform* canvas, GameData* gameData) {
    auto& loc = engine::Localization::Get();
    engine::GameObject* root = UIFactory::Stretched("ShopPopup", canvas);
    UIFactory::Group(root);
    UIFactory::FullImage("Dim", root->transform(), {0, 0, 0, 0.6f});
    engine::Transform* body = UIFactory::Image("Body", root->transform(), {0, 0}, {900, 640}, kPanel, "UISprite")->transform();
    auto* popup = root->AddComponent<Popup>();
    popup->panelTransform = body;
    popup->disableSceneObjectWhenClosed = true;  // nothing in it runs while closed
    auto* shop = root->AddComponent<ShopPopup>();
    shop->popup = popup;
    shop->playerInventory = gameData ? gameData->playerInventory : nullptr;
    if (gameData && gameData->achievementDatabase) {
        auto& d = gameData->achievementDatabase->additionalData;
        shop->totalCoinsEarnt = d.totalCoinsEarned;
        shop->totalCoinsSpent = d.totalCoinsSpent;
        shop->totalUsedShop = d.totalUsedShop;
    }
    shop->titleText = UIFactory::Label("Title", body, {0, 260}, {800, 70}, "", 48);
    shop->popupGradient = UIFactory::Image("Gradient", body, {0, 150}, {860, 8}, engine::Color::white());
    shop->itemImage = UIFactory::Image("Item", body, {-250, 60}, {140, 140}, engine::Color::white());
    engine::GameObject* results = UIFactory::Element("Results", body, {120, 60}, {520, 160});
    shop->resultsCanvas = UIFactory::Group(results);
    shop->itemText = UIFactory::Label("ItemCount", results->transform(), {-120, 0}, {240, 70}, "", 48);
    UIFactory::Image("CoinIcon", results->transform(), {40, 0}, {56, 56}, engine::Color::white(), "Coin");
    shop->coinText = UIFactory::Label("Coins", results->transform(), {170, 0}, {200, 70}, "", 48);
    shop->inlineText = UIFactory::Label("Inline", body, {0, -40}, {800, 50}, "", 34);
    engine::Handle<ShopPopup> s(shop);
    // The outer lambda borrows the locals by reference because it is used only during this call.
    // The click handler lives on after it, so it copies the handle and the amount.
    auto step = [&](const char* name, float x, const char* label, int amount) {
        engine::Button* b = UIFactory::Button(name, body, {x, -130}, label, {110, 80});
        ButtonResponse::On(b, [s, amount] {
            if (s) s->AdjustCount(amount);
        });
        return b;
    };
    // Min and Max go through the same AdjustCount as the single steps, only with a step of a
    // million, so the ends of the range are not worked out here.
    shop->minButton = step("Min", -380, "<<", -1000000);
    shop->backButton = step("Back", -260, "<", -1);
    shop->forwardButton = step("Forward", 260, ">", 1);
    shop->maxButton = step("Max", 380, ">>", 1000000);
    engine::GameObject* fieldGo = UIFactory::Image("Count", body, {0, -130}, {300, 80}, {0.1f, 0.08f, 0.06f, 1}, "UISprite")->gameObject();
    auto* field = fieldGo->AddComponent<engine::InputField>();
    field->contentType = engine::InputField::ContentType::IntegerNumber;
    // Nine digits at most give 999999999, which still fits a 32-bit int; ten digits could pass its
    // limit of 2147483647.
    field->characterLimit = 9;
    field->textComponent = UIFactory::Label("Text", fieldGo->transform(), {0, 0}, {300, 80}, "1", 44);
    // The new text is ignored here, because InputFieldSetCount takes no argument; the slider's
    // handler below drops its value in the same way. Both subscriptions are added to
    // controlResponses, so the popup keeps hold of them.
    shop->controlResponses += field->onEndEdit.Subscribe([s](const std::string&) {
        if (s) s->InputFieldSetCount();
    });
    shop->inputField = field;
    engine::GameObject* bar = UIFactory::Image("Slider", body, {0, -210}, {700, 30}, {0.1f, 0.08f, 0.06f, 1}, "UISprite")->gameObject();
    auto* slider = bar->AddComponent<engine::Slider>();
    slider->wholeNumbers = true;
    engine::Image* fill = UIFactory::Image("Fill", bar->transform(), {0, 0}, {700, 30}, {0.9f, 0.7f, 0.2f, 1});
    // Anchors at the two corners with a zero sizeDelta make the fill follow the track's size,
    // replacing the fixed 700 by 30 it was created with.
    fill->rectTransform()->anchorMin = {0, 0};
    fill->rectTransform()->anchorMax = {1, 1};
    fill->rectTransform()->sizeDelta = {0, 0};
    slider->fillRect = fill->rectTransform();
    shop->controlResponses += slider->onValueChanged.Subscribe([s](float) {
        if (s) s->SliderSetCount();
    });
    shop->slider = slider;
    engine::Button* accept = UIFactory::Button("Accept", body, {-150, -280}, loc.GetString("shop_accept"), {260, 80});
    ButtonResponse::On(accept, [s] {
        if (s) s->Accept();
    });
    shop->acceptButton = accept;
    engine::Handle<Popup> p(popup);
    ButtonResponse::On(UIFactory::Button("Cancel", body, {150, -280}, loc.GetString("ui-close"), {260, 80}), [p] {
        if (p) p->Hide();
    });
    popup->firstSelected = accept->gameObject();
    return shop;
}
}  // namespace

// Lowest and highest rarity for each slot, both ends included in the pair: slot 0 is Common only,
// slot 2 runs from Common to Rare, slot 5 from Epic to Legendary. The length of this list also
// decides how many slots Row builds.
const std::vector<ShopTemplates::RarityRange>& ShopTemplates::SlotRarities() {
    static const std::vector<RarityRange> ranges = {
        {R::Common, R::Common}, {R::Common, R::Common}, {R::Common, R::Rare},
        {R::Rare, R::Rare},     {R::Rare, R::Epic},     {R::Epic, R::Legendary},
    };
    return ranges;
}

// The returned popup is the quantity popup. The shop window's own Popup is not in the struct; it
// sits on the object named Shop.
ShopTemplates::Shop ShopTemplates::BuildShop(engine::Transform* canvas, GameData* gameData,
                                             ItemScriptableObject* defaultItem, UnlockableSO* startingKey) {
    ForgeTemplates::Register();
    // Lives until the function returns, so the fields filled in after AddComponent, up to the
    // buyPopup links near the end, are all set within its scope.
    engine::DeferAwakeScope defer;
    engine::GameObject* root = UIFactory::Stretched("Shop", canvas);
    UIFactory::Group(root);
    UIFactory::FullImage("Dim", root->transform(), {0, 0, 0, 0.6f});
    engine::Transform* body = UIFactory::Image("Body", root->transform(), {0, 0}, {1600, 880}, kPanel, "UISprite")->transform();
    auto* popup = root->AddComponent<Popup>();
    popup->panelTransform = body;
    // The restock timers run from the saved times: nothing needs the closed shop.
    popup->disableSceneObjectWhenClosed = true;
    Shop shop;
    shop.buy = Row(body, "BuyTab", 200, ShopTypes::Buy, gameData ? gameData->buyShopData : nullptr, gameData,
                   defaultItem, startingKey);
    shop.sell = Row(body, "SellTab", -220, ShopTypes::Sell, gameData ? gameData->sellShopData : nullptr, gameData,
                    defaultItem, startingKey);
    // Parented to the canvas beside the shop window, not inside it, so it is not part of the
    // object that is disabled when the shop closes.
    shop.popup = QuantityPopup(canvas, gameData);
    shop.buy->buyPopup = shop.popup;
    shop.sell->buyPopup = shop.popup;
    engine::Handle<Popup> p(popup);
    ButtonResponse::On(UIFactory::Button("Close", body, {740, 380}, "X", {90, 90}), [p] {
        if (p) p->Hide();
    });
    // The first buy slot takes the selection on opening; the check keeps front() off an empty
    // list.
    if (!shop.buy->items.empty()) popup->firstSelected = shop.buy->items.front()->gameObject();
    return shop;
}

}  // namespace game
