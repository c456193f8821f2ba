/*
 * Builds camp widgets in code around two stat upgrades and one stock of coins and ore, then
 * changes levels, stock or flags and compares texts, colours, materials and badges. The fixture
 * holds the shared state: stats[i] is the reward of unlocks[i], and both upgrades draw on the same
 * inventory and coin object, so one change can reach several widgets. Some widgets catch up when a
 * frame is stepped, others need a direct call or an event, and the tests keep these paths apart by
 * what they do before each check. Widgets are often put together inside a deferred awake so that
 * they start with their fields set.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetRegistry.h"
#include "engine/material/Material.h"
#include "engine/scene/DeferAwakeScope.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "game/Achievements/AchievementDatabase.h"
#include "game/Camp/Blacksmith/UnlockPanel.h"
#include "game/Camp/Unlockables/UnlockableButton.h"
#include "game/Camp/WitchHut/AbilityName.h"
#include "game/Camp/Unlockables/UnlockableDisplayer.h"
#include "game/Camp/Unlockables/UnlockableIndicator.h"
#include "game/Camp/Unlockables/UnlockableLoader.h"
#include "game/Dialogue/DialogueSO.h"
#include "game/Events/ItemGameEventListener.h"
#include "game/Events/UnlockableGameEventListener.h"
#include "game/Managers/LootManager.h"
#include "game/Saving/GameData.h"
#include "game/Templates/CampPanelTemplates.h"
#include "game/Templates/TemplateRegistry.h"
#include "game/UI/AlertIndicator.h"
#include "game/UI/AnyAchievementToggler.h"
#include "game/UI/ItemDisplayer.h"
#include "game/UI/ItemUICost.h"
#include "game/UI/PinnedUpgrade.h"
#include "game/UI/Popup.h"
#include "game/UI/PotionAlertToggler.h"
#include "game/UI/StatProgress.h"
#include "game/UI/UIFactory.h"
#include "game/UI/UpgradeAnimation.h"
#include "game/Unlockables/AbilitySO.h"
#include "game/UI/UnlockableMaxedIndicator.h"
#include "game/Unlockables/StatSO.h"
#include "game/Unlockables/UnlockableSO.h"
#include "../Loot/LootFixture.h"

namespace {

using game::UnlockableSO;
using game::UnlockInput;
using Types = game::StatSO::StatTypes;
// Plain green and red, shared by the loot manager and the expectations, so colours can be compared
// exactly.
const engine::Color kYes{0, 1, 0, 1}, kNo{1, 0, 0, 1};

// Two stat upgrades priced in coins and ore, on a canvas with the registry.
class CampWidgetsTest : public economy_test::EconomyWorld {
protected:
    // Prepares items, loot manager, both upgrades, save data, canvas and event system. No widget
    // exists yet; each test adds the ones it needs.
    CampWidgetsTest() {
        auto& r = engine::AssetRegistry::Get();
        coin->coinItem = Item("coin");
        ore = Item("ore");
        loot = engine::GameObject::Create("LootManager")->AddComponent<game::LootManager>();
        loot->coinObject = coin;
        loot->yesColor = kYes;
        loot->noColor = kNo;
        // Upgrade 0 raises pickaxe damage and upgrade 1 sword damage. Five values give the levels
        // 0 to 4 and therefore four prices: the entry at index k pays for the step from level k to
        // k + 1.
        for (int i = 0; i < 2; ++i) {
            auto* stat = r.Create<game::StatSO>("Stat" + std::to_string(i));
            stat->statValues = {1, 2, 3, 4, 5};
            // Created under the loader's folder, where the loader test finds both upgrades without
            // being handed a list.
            auto* u = r.Create<UnlockableSO>("Unlock" + std::to_string(i), game::UnlockableLoader::Folder);
            u->reward = UnlockableSO::UnlockRewards::Stat;
            u->statReward = stat;
            u->unlockType = i == 0 ? Types::PickaxeDamage : Types::SwordDamage;
            u->unlockName = "Upgrade" + std::to_string(i);
            u->coinObject = coin;
            u->playerInventory = inventory;
            u->UnlockCosts = {{50, {UnlockInput(ore, 5)}},
                              {100, {UnlockInput(ore, 10)}},
                              {200, {UnlockInput(ore, 20)}},
                              {400, {UnlockInput(ore, 40)}}};
            stats.push_back(stat);
            unlocks.push_back(u);
            // The loot manager holds each upgrade together with its type, which is the same key
            // that a pin in the save data uses.
            loot->unlockables.emplace_back(u, u->unlockType);
        }
        gameData = r.Create<game::GameData>("GameData");
        canvas = game::UIFactory::ScreenCanvas("Canvas", 0);
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    }
    // Writes the ore entry straight into the dictionary and replaces the count, where
    // AddToDictionary adds to it.
    void Hold(int n) { inventory->InventoryDictionary["ore"] = {n, true}; }
    // Makes an alert with a dot image as its child, so each widget under test can have a badge of
    // its own.
    game::AlertIndicator* Badge(const std::string& name) {
        engine::GameObject* go = game::UIFactory::Element(name, canvas->transform(), {0, 0}, {20, 20});
        auto* a = go->AddComponent<game::AlertIndicator>();
        a->image = game::UIFactory::Image("Dot", go->transform(), {0, 0}, {20, 20}, engine::Color::white());
        return a;
    }
    // The upgrade is assigned last, when the icon and both labels are there to be filled.
    game::UnlockableButton* Button(UnlockableSO* u) {
        engine::GameObject* go = game::UIFactory::Element("Button", canvas->transform(), {0, 0}, {100, 100});
        auto* b = go->AddComponent<game::UnlockableButton>();
        b->unlockableImage = game::UIFactory::Image("Icon", go->transform(), {0, 0}, {80, 80}, engine::Color::white());
        b->unlockableName = game::UIFactory::Label("Name", go->transform(), {0, 0}, {80, 20}, "");
        b->unlockableProgress = game::UIFactory::Label("Progress", go->transform(), {0, 0}, {80, 20}, "");
        b->SetUnlockable(u);
        return b;
    }

    game::ItemScriptableObject* ore = nullptr;
    game::LootManager* loot = nullptr;
    std::vector<game::StatSO*> stats;
    // Kept in step with stats: the same index names an upgrade and the stat it raises.
    std::vector<UnlockableSO*> unlocks;
    game::GameData* gameData = nullptr;
    engine::Canvas* canvas = nullptr;
};

TEST_F(CampWidgetsTest, LevelReadoutsCountFromOneOnButtonsAndFromZeroOnStatProgress) {
    game::UnlockableButton* button = Button(unlocks[0]);
    auto* progress = canvas->gameObject()->AddComponent<game::StatProgress>();
    progress->stat = stats[0];
    progress->progressText = game::UIFactory::Label("Stat", canvas->transform(), {0, 0}, {80, 20}, "");
    // Uses the loot manager's two colours, so one expected colour per row serves both readouts.
    progress->inProgressColor = kNo;
    progress->finishedColor = kYes;
    // For the same level the button shows level + 1 of five values and the stat progress shows
    // level of four steps: level 2 gives "3/5" and "2 / 4". Only level 4 counts as finished. The
    // last row goes back to 0, so both readouts must also be able to return.
    struct Case {
        int level;
        const char* button;
        const char* stat;
        engine::Color color;
    } cases[] = {{2, "3/5", "2 / 4", kNo}, {4, "5/5", "4 / 4", kYes}, {0, "1/5", "0 / 4", kNo}};
    for (const auto& c : cases) {
        stats[0]->statIndex = c.level;
        // The button is redrawn by this call, while the stat progress catches up in the step after
        // it.
        button->Refresh();
        Step();
        EXPECT_EQ(button->unlockableProgress->text, c.button);
        EXPECT_TRUE(button->unlockableProgress->color == c.color) << c.button;
        EXPECT_EQ(progress->progressText->text, c.stat);
        EXPECT_TRUE(progress->progressText->color == c.color) << c.stat;
    }
    EXPECT_EQ(button->unlockableName->text, "Upgrade0");
}

TEST_F(CampWidgetsTest, TheMaxedLookFollowsEveryListedUpgrade) {
    auto maxed = engine::Material::Create("UI", "Maxed");
    auto make = [&](std::vector<UnlockableSO*> list) {
        // Delays awake until the lambda returns, so the indicator starts with its image, material
        // and list in place.
        engine::DeferAwakeScope defer;
        engine::GameObject* go = game::UIFactory::Element("Station", canvas->transform(), {0, 0}, {100, 100});
        auto* image = go->AddComponent<engine::Image>();
        // Becomes the first child of the station; the checks on GetChild(0) below look at this
        // object.
        game::UIFactory::Element("Shadow", go->transform(), {4, -4}, {100, 100});
        auto* m = go->AddComponent<game::UnlockableMaxedIndicator>();
        m->image = image;
        m->maxedMaterial = maxed;
        m->unlockables = std::move(list);
        return m;
    };
    auto* none = make({});
    auto* both = make(unlocks);
    Step();
    EXPECT_TRUE(none->Maxed()) << "an empty list is maxed on its first frame";
    EXPECT_EQ(none->image->material, maxed);
    EXPECT_FALSE(both->Maxed());
    // One of the two upgrades at its top level is not enough.
    stats[0]->MaxStat();
    Step();
    EXPECT_FALSE(both->Maxed());
    stats[1]->MaxStat();
    Step();
    EXPECT_TRUE(both->Maxed());
    EXPECT_EQ(both->image->material, maxed);
    EXPECT_FALSE(both->image->transform()->GetChild(0)->gameObject()->activeSelf());
    // Lowering a single stat takes the maxed material away and shows the shadow again, so the
    // state is worked out anew and not kept once reached.
    stats[1]->ResetStat();
    Step();
    EXPECT_NE(both->image->material, maxed);
    EXPECT_TRUE(both->image->transform()->GetChild(0)->gameObject()->activeSelf());
}

TEST_F(CampWidgetsTest, ThePinnedCardShowsTheNextLevelAndRedrawsOncePerTick) {
    // Has to come before the first card, which looks up the cost row template in the registry.
    game::CampPanelTemplates::Register();
    // Builds a card on a new canvas for the given pin. The pin goes into the save data first, so
    // it is already there when the card wakes at the end of the scope.
    auto card = [&](Types pin) {
        gameData->pinnedUnlockable = pin;
        engine::DeferAwakeScope defer;
        engine::Canvas* c = game::UIFactory::ScreenCanvas("PinCanvas", 5);
        auto* p = c->gameObject()->AddComponent<game::PinnedUpgrade>();
        p->gameData = gameData;
        p->playerInventory = inventory;
        p->canvas = c;
        p->title = game::UIFactory::Label("Title", c->transform(), {0, 0}, {300, 40}, "");
        p->costTemplate = game::TemplateRegistry::Find(game::CampPanelTemplates::CostRow);
        p->costRoot = game::UIFactory::Element("Costs", c->transform(), {0, -60}, {300, 100})->transform();
        return p;
    };
    // Puts the sword stat at its top level, which the second of the hidden cases relies on.
    stats[1]->MaxStat();
    // Three different reasons for an empty card. Luck is a real stat type, but neither of the two
    // upgrades has it.
    struct Hidden {
        const char* what;
        Types pin;
    } hidden[] = {{"no pin", Types::None}, {"a maxed pin", Types::SwordDamage}, {"nothing sells it", Types::Luck}};
    for (const auto& h : hidden) {
        auto* p = card(h.pin);
        Step();
        EXPECT_FALSE(p->canvas->enabled()) << h.what;
        EXPECT_TRUE(p->costs.empty()) << h.what;
    }

    // Level 1 selects the second price, 100 coins and 10 ore, and the title shows it as "II", one
    // more than the index.
    stats[0]->statIndex = 1;
    // Both stocks fall short of that price, with 40 of 100 coins and 3 of 10 ore; the card is
    // shown all the same.
    coins->value = 40;
    Hold(3);
    auto* p = card(Types::PickaxeDamage);
    Step();
    ASSERT_TRUE(p->canvas->enabled());
    EXPECT_EQ(p->title->text, "Upgrade0 II");
    // The coin price comes first and the ore price after it.
    ASSERT_EQ(p->costs.size(), 2u);
    EXPECT_EQ(p->costs[0]->cost, 100);
    EXPECT_EQ(p->costs[1]->cost, 10);
    std::string before = p->costs[1]->costText->text;
    // Moves well into the current tick, so that the ten additions fall inside it and the 0.11 s
    // further down carry the card past its end.
    StepSeconds(0.2f);
    for (int i = 1; i <= 10; ++i) inventory->AddToDictionary("ore", 1);
    // The changes are noted as pending at once, although the text still shows the old count.
    EXPECT_TRUE(p->ShouldRefresh());
    EXPECT_EQ(p->costs[1]->costText->text, before) << "not redrawn inside the tick";
    StepSeconds(0.11f);
    // The redraw has cleared the pending mark, and ten single additions to the 3 held appear
    // together as 13.
    EXPECT_FALSE(p->ShouldRefresh());
    EXPECT_NE(p->costs[1]->costText->text.find("13 / 10"), std::string::npos) << p->costs[1]->costText->text;
}

TEST_F(CampWidgetsTest, AchievementAndPotionBadges) {
    auto* db = engine::AssetRegistry::Get().Create<game::AchievementDatabase>("Achievements");
    // Both entries start neither unlocked nor claimed, so there is nothing to collect.
    db->achievementStates["a"] = {};
    db->achievementStates["b"] = {};
    engine::GameObject* target = game::UIFactory::Element("Claim", canvas->transform(), {0, 0}, {10, 10});
    auto* toggler = canvas->gameObject()->AddComponent<game::AnyAchievementToggler>();
    toggler->database = db;
    toggler->target = target;
    toggler->alert = Badge("AchievementBadge");
    Step();
    EXPECT_FALSE(target->activeSelf());
    // One unlocked and unclaimed entry is enough to show the target and light the badge, even
    // though "a" stays locked.
    db->achievementStates["b"].unlocked = true;
    Step();
    EXPECT_TRUE(target->activeSelf());
    EXPECT_TRUE(toggler->alert->IsActive());
    // Claiming it leaves nothing to collect, so the target and the badge both go out again.
    db->achievementStates["b"].claimed = true;
    Step();
    EXPECT_FALSE(target->activeSelf());
    EXPECT_FALSE(toggler->alert->IsActive());

    // The first round starts with an unread dialogue and the second with one already read. Each
    // round has its own toggler and badge.
    for (bool viewed : {false, true}) {
        auto* dialogue = engine::AssetRegistry::Get().Create<game::DialogueSO>(viewed ? "Seen" : "New");
        dialogue->hasViewed = viewed;
        auto* potion = canvas->gameObject()->AddComponent<game::PotionAlertToggler>();
        potion->potionDialogue = dialogue;
        potion->alert = Badge("PotionBadge");
        Step();
        EXPECT_EQ(potion->alert->IsActive(), !viewed);
        // Changes the flag after the toggler has run its first frame. In the unread round the
        // badge is already lit and stays lit.
        dialogue->hasViewed = true;
        Step();
        EXPECT_EQ(potion->alert->IsActive(), !viewed) << "it never puts the badge out";
    }
}

TEST_F(CampWidgetsTest, TheItemDisplayerCountsAndAnnounces) {
    auto* event = engine::AssetRegistry::Get().Create<game::ItemGameEvent>("ShowItem");
    game::ItemScriptableObject* shown = nullptr;
    game::ItemDisplayer* d = nullptr;
    {
        // Listener and displayer wake when this block ends, with their event, response and fields
        // already set.
        engine::DeferAwakeScope defer;
        auto* listener = canvas->gameObject()->AddComponent<game::ItemGameEventListener>();
        listener->Event = event;
        listener->Response = [&](game::ItemScriptableObject* item) { shown = item; };
        d = canvas->gameObject()->AddComponent<game::ItemDisplayer>();
        d->item = ore;
        d->image = game::UIFactory::Image("Icon", canvas->transform(), {0, 0}, {10, 10}, engine::Color::white());
        // The label starts as "x", so the "0" expected below proves that the count was written.
        d->text = game::UIFactory::Label("Count", canvas->transform(), {0, 0}, {10, 10}, "x");
        d->playerInventory = inventory;
        d->triggerPopupEvent = event;
    }
    ore->itemSprite = "ore_icon";
    d->SetCount();
    EXPECT_EQ(d->text->text, "0");
    Hold(12);
    // The displayer does not follow the stock in this test without being asked: count and icon
    // each have their own call.
    d->SetCount();
    d->SetIcon();
    EXPECT_EQ(d->text->text, "12");
    EXPECT_EQ(d->image->sprite, "ore_icon");
    // The item travels from the displayer through the event to the listener, whose response stores
    // it in shown, all without a step.
    d->Trigger();
    EXPECT_EQ(shown, ore);
}

// The loader's channels drive one button's badge and a group's.
TEST_F(CampWidgetsTest, BadgesFollowTheLoaderOneFrameAfterABurst) {
    auto& r = engine::AssetRegistry::Get();
    auto* yes = r.Create<game::UnlockableGameEvent>("Available");
    auto* no = r.Create<game::UnlockableGameEvent>("Unavailable");
    // The single indicator watches only the second button, while the group gathers every button
    // below one parent.
    game::UnlockableIndicator *single = nullptr, *group = nullptr;
    game::UnlockableLoader* loader = nullptr;
    {
        engine::DeferAwakeScope defer;
        engine::GameObject* buttons = game::UIFactory::Element("Buttons", canvas->transform(), {0, 0}, {10, 10});
        game::UnlockableButton* first = Button(unlocks[0]);
        game::UnlockableButton* second = Button(unlocks[1]);
        // Both buttons are moved under the common parent inside the scope, so they are already
        // there when the group wakes.
        first->transform()->SetParent(buttons->transform());
        second->transform()->SetParent(buttons->transform());
        single = canvas->gameObject()->AddComponent<game::UnlockableIndicator>();
        single->unlockableButton = second;
        single->indicator = Badge("Single");
        group = canvas->gameObject()->AddComponent<game::UnlockableIndicator>();
        group->multipleUnlockables = true;
        group->autoGatherButtons = true;
        group->buttonParent = buttons->transform();
        group->indicator = Badge("Group");
        for (auto* ind : {single, group}) {
            // The responses run long after this loop, so each takes its own copy of the handle and
            // does not refer to the loop variable.
            engine::Handle<game::UnlockableIndicator> h(ind);
            auto* on = ind->gameObject()->AddComponent<game::UnlockableGameEventListener>();
            on->Event = yes;
            on->Response = [h](UnlockableSO* u) { h->CheckValid(u); };
            auto* off = ind->gameObject()->AddComponent<game::UnlockableGameEventListener>();
            off->Event = no;
            off->Response = [h](UnlockableSO* u) { h->RemoveIndicator(u); };
        }
        // The loader raises one of two events for an upgrade: the available one leads to
        // CheckValid and the other to RemoveIndicator, on both indicators.
        loader = canvas->gameObject()->AddComponent<game::UnlockableLoader>();
        loader->onUnlockAvailable = yes;
        loader->onUnlockUnavailable = no;
        loader->playerInventory = inventory;
    }
    // The first level costs 50 coins and 5 ore. There are coins enough but no ore, so neither
    // upgrade can be bought and the group's badge stays dark.
    coins->value = 100;
    Hold(0);
    Step(2);
    EXPECT_EQ(loader->unlocks.size(), 2u);
    EXPECT_EQ(loader->Passes(), 1);
    EXPECT_FALSE(group->indicator->IsActive());

    // Ten ore and 100 coins now cover either upgrade. The pass count must not move until the next
    // frame, which gathers the burst into one check.
    for (int i = 0; i < 10; ++i) inventory->AddToDictionary("ore", 1);
    EXPECT_EQ(loader->Passes(), 1);
    Step();
    EXPECT_EQ(loader->Passes(), 2) << "ten changes, one pass, one frame later";
    Step();
    EXPECT_TRUE(group->indicator->IsActive());
    EXPECT_TRUE(single->indicator->IsActive());

    stats[1]->MaxStat();  // the second is no longer for sale
    // The coins drop from 100 to 90, still enough for the first upgrade at 50. Together with the
    // maxed stat this takes a single pass, the third.
    coin->AdjustCount(-10, false);  // a coin change alone re-checks too
    Step(2);
    EXPECT_EQ(loader->Passes(), 3);
    EXPECT_FALSE(single->indicator->IsActive());
    EXPECT_TRUE(group->indicator->IsActive()) << "the first is still affordable";
    // Leaves 30 coins, less than the 50 the first upgrade costs, so the group has nothing left to
    // show.
    coin->AdjustCount(-60, false);
    Step(2);
    EXPECT_FALSE(group->indicator->IsActive());
}

TEST_F(CampWidgetsTest, TheDisplayerOpensThePanelForTheChosenButton) {
    game::UnlockPanel* panel = game::CampPanelTemplates::BuildUnlockPanel(canvas->transform(), inventory, gameData, nullptr);
    auto* displayer = canvas->gameObject()->AddComponent<game::UnlockableDisplayer>();
    displayer->unlockPanel = panel;
    game::UnlockableButton* a = Button(unlocks[0]);
    game::UnlockableButton* b = Button(unlocks[1]);
    Step();
    // Choosing a button marks it and opens the panel on its upgrade; the wait gives the popup time
    // to finish.
    displayer->OnSelectPart(a);
    StepSeconds(0.6f);
    EXPECT_TRUE(a->Selected());
    EXPECT_EQ(panel->unlockable, unlocks[0]);
    // With the panel already open, the mark and the shown upgrade change over at once, before any
    // frame is stepped.
    displayer->OnSelectPart(b);
    EXPECT_FALSE(a->Selected());
    EXPECT_TRUE(b->Selected());
    EXPECT_EQ(panel->unlockable, unlocks[1]);
    StepSeconds(0.6f);

    // Each round closes the panel and chooses the same button again. Without blockRepeat it opens
    // a second time; with it the repeated choice is ignored and the panel stays closed.
    for (bool block : {false, true}) {
        displayer->blockRepeat = block;
        panel->HideUnlock();
        StepSeconds(0.6f);
        displayer->OnSelectPart(b);
        StepSeconds(0.6f);
        EXPECT_EQ(panel->popup->IsDisplaying(), !block) << (block ? "blocked" : "re-opened");
    }
    // The blocked round has already left the panel closed, so this has to clear the button's mark
    // without opening the panel again.
    displayer->Deselect();
    StepSeconds(0.6f);
    EXPECT_FALSE(b->Selected());
    EXPECT_FALSE(panel->popup->IsDisplaying());
}

// The ability's name and the icon of its phase, redrawn after a purchase.
TEST_F(CampWidgetsTest, AnAbilitysNameFollowsItsPhase) {
    auto* phase = engine::AssetRegistry::Get().Create<game::StatSO>("DashPhaseStat");
    phase->statValues = {0, 1, 2};
    auto* dash = engine::AssetRegistry::Get().Create<game::AbilitySO>("Ability Dash");
    dash->phaseStat = phase;
    dash->abilityName = "Dash";
    // Each phase has a pair of sprites, and the widget shows the second, cropped one: phase 0
    // gives "dash0_cropped" and phase 2 gives "dash2_cropped".
    dash->abilityIcons = {{"dash0", "dash0_cropped"}, {"dash1", "dash1_cropped"}, {"dash2", "dash2_cropped"}};
    game::AbilityName* a = nullptr;
    {
        engine::DeferAwakeScope defer;
        a = canvas->gameObject()->AddComponent<game::AbilityName>();
        a->ability = dash;
        a->abilityName = game::UIFactory::Label("Name", canvas->transform(), {0, 0}, {10, 10}, "");
        a->abilityIcon = game::UIFactory::Image("Icon", canvas->transform(), {0, 0}, {10, 10}, engine::Color::white());
    }
    // Checked without a step, so name and icon are filled in as the widget wakes at the end of the
    // scope.
    EXPECT_EQ(a->abilityName->text, "Dash");
    EXPECT_EQ(a->abilityIcon->sprite, "dash0_cropped");
    phase->SetStatIndex(2);
    EXPECT_EQ(a->abilityIcon->sprite, "dash0_cropped") << "only a purchase redraws it";
    // The event is static and carries no ability, so the widget reads the current phase again by
    // itself and goes straight from icon 0 to icon 2.
    game::UpgradeAnimation::OnUpgradePurchased.Invoke();
    EXPECT_EQ(a->abilityIcon->sprite, "dash2_cropped");
}

}  // namespace
