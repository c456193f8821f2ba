/*
 * Exercises the widgets that show an item: the item frame with its count, colours and clicks, the
 * inventory frame with its badge, and the group that lights one badge for several. The fixture
 * adds a canvas, a loot manager and two items to the economy world, and tests read back text,
 * colours and badge state. Drawing tests write the inventory dictionary directly and then call
 * SetupFrame, while the badge group needs a frame step to catch up.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "game/Managers/LootManager.h"
#include "game/UI/AlertIndicator.h"
#include "game/UI/AlertIndicatorGroup.h"
#include "game/UI/InventoryItemUIFrame.h"
#include "game/UI/ItemUIFrame.h"
#include "game/UI/UIFactory.h"
#include "game/Variables/BoolVariable.h"
#include "../Loot/LootFixture.h"

namespace {

using game::ItemUIFrame;
const engine::Color kYes{0, 1, 0, 1}, kNo{1, 0, 0, 1}, kBlack{0, 0, 0, 1};

class ItemWidgetsTest : public economy_test::EconomyWorld {
protected:
    ItemWidgetsTest() {
        loot = engine::GameObject::Create("LootManager")->AddComponent<game::LootManager>();
        loot->coinObject = coin;
        loot->yesColor = kYes;
        loot->noColor = kNo;
        loot->rareColor = {0.2f, 0.4f, 1, 1};
        canvas = game::UIFactory::ScreenCanvas("Canvas", 0);
        ore = Item("ore", Rarity::Rare, Attr::Smeltable);
        // A cost above 1 keeps the smelting minimum apart from the plain minimum of 1: holding 2
        // fails the first but would meet the second.
        ore->smeltingCost = 3;
        ore->itemSprite = "Ore";
        Item("coin");
        // Runs last, once ore and coin both exist.
        game::LootManager::LoadAllItems();
    }
    // Builds a frame with an icon and a count text, tied to the shared inventory and the ore. It
    // does not call SetupFrame, so the caller can set options first and then draw. The type
    // parameter lets the badge test build an InventoryItemUIFrame the same way.
    template <class F = ItemUIFrame>
    F* Frame() {
        engine::GameObject* go = game::UIFactory::Element("Frame", canvas->transform(), {0, 0}, {100, 100});
        auto* f = go->AddComponent<F>();
        f->itemIcon = game::UIFactory::Image("Icon", go->transform(), {0, 0}, {80, 80}, engine::Color::white());
        f->itemCountText = game::UIFactory::Label("Count", go->transform(), {0, -40}, {80, 30}, "");
        f->playerInventory = inventory;
        f->item = ore;
        return f;
    }
    game::LootManager* loot = nullptr;
    engine::Canvas* canvas = nullptr;
    game::ItemScriptableObject* ore = nullptr;
};

TEST_F(ItemWidgetsTest, FrameDrawsCountColourAndBlackout) {
    struct Case {
        const char* what;
        // An empty held differs from an entry of 0: both print 0, but without blackout just the
        // missing entry is black.
        std::optional<int> held;  // none: no inventory entry
        // The minimum is the smelting cost with useSmeltingCost and 1 without it. Holding 5
        // against 3 gives the yes colour and 2 against 3 the no colour, unless colorIfHasItem is
        // set, which gives yes for 2.
        bool blackoutIf0, displayMinimum, useSmeltingCost, prefixX, colorIfHasItem;
        std::string text;
        engine::Color textColor, iconColor;
    } cases[] = {
        {"no entry still black without blackout", std::nullopt, false, false, false, false, false, "0",
         engine::Color::white(), kBlack},
        {"an entry at 0 is white without blackout", 0, false, false, false, false, false, "0", engine::Color::white(),
         engine::Color::white()},
        {"an entry at 0 is black with blackout", 0, true, false, false, false, false, "0", engine::Color::white(),
         kBlack},
        {"minimum from the smelting cost, met", 5, true, true, true, false, false, "5 / 3", kYes,
         engine::Color::white()},
        {"minimum with the x prefix", 5, true, true, true, true, false, "x5 / 3", kYes, engine::Color::white()},
        {"minimum not met", 2, true, true, true, false, false, "2 / 3", kNo, engine::Color::white()},
        {"plain minimum of 1", 0, true, true, false, false, false, "0 / 1", kNo, kBlack},
        {"colour-if-has wins over the minimum", 2, true, true, true, false, true, "2 / 3", kYes,
         engine::Color::white()},
        {"thousands", 1500, true, false, false, false, true, "1.5K", kYes, engine::Color::white()},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        inventory->InventoryDictionary.clear();
        if (c.held) inventory->InventoryDictionary[ore->itemId] = {*c.held, false};
        // A fresh frame for each case keeps options and colours from carrying over; the inventory
        // is shared and so is cleared instead.
        ItemUIFrame* f = Frame();
        f->blackoutIf0 = c.blackoutIf0;
        f->DisplayMinimum = c.displayMinimum;
        f->UseSmeltingCost = c.useSmeltingCost;
        f->PrefixX = c.prefixX;
        f->ColorIfHasItem = c.colorIfHasItem;
        f->SetupFrame();
        EXPECT_EQ(f->itemCountText->text, c.text);
        EXPECT_EQ(f->itemCountText->color, c.textColor);
        EXPECT_EQ(f->itemIcon->color, c.iconColor);
        EXPECT_EQ(f->itemIcon->sprite, "Ore");
    }
}

TEST_F(ItemWidgetsTest, CustomCountsAndAdjustments) {
    ItemUIFrame* f = Frame();
    f->UseCustomCount = true;
    f->SetupFrame();
    EXPECT_EQ(f->itemCountText->text, "1");  // custom count without a variable
    f->SetItemCount(4);
    // A custom count belongs to the frame: 4 + 2 = 6, with no inventory entry involved.
    f->AdjustItemCount(2);
    EXPECT_EQ(f->itemCountText->text, "6");
    EXPECT_EQ(log().Count(engine::LogLevel::Warning), 0u);

    // An inventory item changes through the inventory, so its listeners hear it.
    ItemUIFrame* held = Frame();
    inventory->InventoryDictionary[ore->itemId] = {5, false};
    int updates = 0;
    auto sub = inventory->OnUpdateInventory.Subscribe([&] { ++updates; });
    // Each adjustment sends one update, and the count ends at 5 - 2 + 3 = 6.
    held->AdjustItemCount(-2);
    held->AdjustItemCount(3);
    EXPECT_EQ(inventory->CountOf(ore->itemId), 6);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(held->itemCountText->text, "6");
    held->SetItemCount(9);  // not a custom count: warns and only redraws
    EXPECT_EQ(inventory->CountOf(ore->itemId), 6);
    EXPECT_EQ(log().Count(engine::LogLevel::Warning), 1u) << log().Dump();

    // No entry: nothing changes. Coins fly from the icon.
    inventory->InventoryDictionary.clear();
    held->AdjustItemCount(3);
    EXPECT_EQ(inventory->InventoryDictionary.count(ore->itemId), 0u);
    held->item = engine::AssetRegistry::Get().Find<game::ItemScriptableObject>("Item_coin");
    // Coins are counted in their own variable, not in the inventory, which is still empty here: 10
    // + 5 = 15, announced once.
    coins->value = 10;
    int changed = 0;
    auto c = game::Coin::OnCoinCountChanged.Subscribe([&] { ++changed; });
    held->AdjustItemCount(5);
    EXPECT_EQ(coins->value, 15);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(held->itemCountText->text, "15");
}

TEST_F(ItemWidgetsTest, OneClickPerFrameAndScaleFeedback) {
    ItemUIFrame* f = Frame();
    f->Clickable = true;
    f->scaleOnClick = true;
    int clicks = 0;
    game::ItemScriptableObject* clicked = nullptr;
    auto sub = f->OnClick.Subscribe([&](game::ItemScriptableObject* i) {
        ++clicks;
        clicked = i;
    });
    engine::PointerEventData e;
    f->OnPointerDown(e);
    f->OnPointerClick(e);
    // No step lies between the two clicks, so they fall in the same frame and the second is
    // dropped.
    f->OnPointerClick(e);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(clicked, ore);
    // 0.3 seconds is enough for the scale to reach its end value, 1.1 when pressed and 1.0 when
    // released.
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(f->transform()->localScale.x, 1.1f);
    f->OnPointerUp(e);
    f->OnPointerClick(e);  // a later frame clicks again
    EXPECT_EQ(clicks, 2);
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(f->transform()->localScale.x, 1.0f);
    // A selection made while the pointer is down is not a second scale-in.
    engine::BaseEventData b;
    f->OnPointerDown(e);
    f->OnSelect(b);
    EXPECT_FALSE(f->selected);
    f->Clickable = false;
    f->OnPointerClick(e);
    // Moves the next click into a new frame, so that the one-click-per-frame rule cannot be what
    // blocks it.
    Step();
    f->OnPointerClick(e);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ItemWidgetsTest, InventoryFrameBadgeAndGroups) {
    auto badge = [&](const char* n) {
        auto* go = game::UIFactory::Element(n, canvas->transform(), {0, 0}, {10, 10});
        auto* a = go->AddComponent<game::AlertIndicator>();
        a->image = go->AddComponent<engine::Image>();
        return a;
    };
    auto* frame = Frame<game::InventoryItemUIFrame>();
    frame->alertIndicator = badge("New");
    struct Case {
        std::optional<game::InventoryItemData> entry;
        // The badge needs an entry, a count above 0 and a false flag together; each of the three
        // off cases breaks one of these.
        bool on;
    } cases[] = {{std::nullopt, false}, {game::InventoryItemData(3, false), true},
                 {game::InventoryItemData(3, true), false}, {game::InventoryItemData(0, false), false}};
    for (auto& c : cases) {
        inventory->InventoryDictionary.clear();
        if (c.entry) inventory->InventoryDictionary[ore->itemId] = *c.entry;
        frame->SetupFrame();
        EXPECT_EQ(frame->alertIndicator->IsActive(), c.on);
        EXPECT_EQ(frame->alertIndicator->image->enabled(), c.on);
    }

    auto* a = badge("A");
    auto* b = badge("B");
    auto* groupBadge = badge("Group");
    auto* group = engine::GameObject::Create("Group")->AddComponent<game::AlertIndicatorGroup>();
    group->indicators = {a, b};
    group->indicator = groupBadge;
    auto* flag = engine::AssetRegistry::Get().Create<game::BoolVariable>("Flag");
    flag->value = true;
    group->condition = flag;
    // The group refreshes its badge as frames run, so a step stands before each check of it. Here
    // the condition holds but neither indicator is on.
    Step();
    EXPECT_FALSE(groupBadge->IsActive());
    b->Activate();
    Step();
    EXPECT_TRUE(groupBadge->IsActive());
    // A false condition turns the group badge off although b is still active.
    flag->value = false;
    Step();
    EXPECT_FALSE(groupBadge->IsActive());
    // Forcing wins over the false condition until it is taken back.
    group->ForceActive();
    Step();
    EXPECT_TRUE(groupBadge->IsActive());
    group->DisableForceActive();
    // With the condition true again and b off, an unlit badge shows that forcing has ended.
    flag->value = true;
    b->Deactivate();
    Step();
    EXPECT_FALSE(groupBadge->IsActive());
}

}  // namespace
