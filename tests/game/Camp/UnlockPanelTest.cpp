/*
 * Checks buying an upgrade, which runs over two objects: the purchase panel shows the cost and
 * raises a reveal event, and the upgrade animation answers it and calls back when it closes.
 * Payment and reward wait for that callback, so a test sets coins and inventory, opens the panel,
 * presses buy, lets the manual clock run and then closes the reveal. The objects share one
 * inventory, one coin count, one stat and the game data's pin, and the tests read their results
 * there. Refusals show up as unchanged values, in several cases with one logged warning.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetRegistry.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Camp/Blacksmith/UnlockPanel.h"
#include "game/Events/UpgradeAnimationGameEvent.h"
#include "game/Managers/LootManager.h"
#include "game/Saving/GameData.h"
#include "game/Templates/CampPanelTemplates.h"
#include "game/UI/ItemUICost.h"
#include "game/UI/NewGridLayoutGroup.h"
#include "game/UI/Popup.h"
#include "game/UI/UpgradeAnimation.h"
#include "game/Unlockables/StatSO.h"
#include "game/Unlockables/UnlockableSO.h"
#include "game/Variables/BoolVariable.h"
#include "../Loot/LootFixture.h"

namespace {

using game::UnlockableSO;
using game::UnlockInput;
using game::UnlockPanel;
using game::UpgradeAnimation;
using Types = game::StatSO::StatTypes;

// The purchase panel and the reveal on one canvas, as the camp builds them.
class UnlockPanelTest : public economy_test::EconomyWorld {
protected:
    UnlockPanelTest() {
        auto& r = engine::AssetRegistry::Get();
        clock = std::make_shared<engine::ManualClock>();
        engine::Clock::SetSource(clock);
        // The recorder is reached through a static call, so sounds from earlier tests are dropped
        // first.
        engine::AudioEngine::Recorder().Clear();
        coinItem = Item("coin");
        coin->coinItem = coinItem;
        ore = Item("ore");
        gem = Item("gem", Rarity::Epic, Attr::IsGem);
        gameData = r.Create<game::GameData>("GameData");
        reveal = r.Create<game::UpgradeAnimationGameEvent>("Reveal");
        stat = r.Create<game::StatSO>("PickaxeDamageStat");
        // Four values make levels 0 to 3, and the three costs below are the steps between them:
        // entry 0 pays for 1 to 1.5, and at level 3 there is no entry left.
        stat->statValues = {1, 1.5f, 2, 3};
        unlock = r.Create<UnlockableSO>("Unlock PickaxeDamage");
        unlock->coinObject = coin;
        unlock->playerInventory = inventory;
        unlock->reward = UnlockableSO::UnlockRewards::Stat;
        unlock->statReward = stat;
        unlock->unlockType = Types::PickaxeDamage;
        unlock->UnlockCosts = {{50, {UnlockInput(ore, 5)}}, {100, {UnlockInput(ore, 10)}}, {200, {UnlockInput(ore, 20)}}};

        auto* loot = engine::GameObject::Create("LootManager")->AddComponent<game::LootManager>();
        loot->coinObject = coin;
        canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        events = engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        panel = game::CampPanelTemplates::BuildUnlockPanel(canvas->transform(), inventory, gameData, reveal);
        animation = game::CampPanelTemplates::BuildUpgradeAnimation(canvas->transform(), reveal);
        Step();
        // Cleared last, so subscribers left by earlier tests and any added while the objects were
        // being built are both gone before a test subscribes.
        UnlockPanel::OnBuyUnlockStatic.Clear();
        UpgradeAnimation::OnUpgradePurchased.Clear();
    }
    // Puts the global clock source back, so later tests do not run on this fixture's clock.
    ~UnlockPanelTest() override { engine::Clock::Reset(); }

    // Writes the dictionary entry directly, replacing any count already there. A panel that is
    // already open has to be told through OnUpdateInventory.
    void Hold(const std::string& id, int n) { inventory->InventoryDictionary[id] = {n, false}; }
    // Set coins, items and stat level first, because the panel decides what can be bought when it
    // is shown.
    void Open() {
        panel->ShowUnlock(unlock, true);
        StepSeconds(0.6f);
    }
    // Buy, let the reveal open and play to its end.
    void BuyAndReveal() {
        // Four seconds cover both the popup opening and the whole play. The reveal then stands
        // finished but open, with nothing paid yet, so the caller still has to accept or close it.
        panel->buyButton->Press();
        StepSeconds(4);
    }
    // Rows are pooled, so costItems also holds hidden ones from earlier costs. Only active rows
    // are returned, in order, with the coin row first when there is a coin cost.
    std::vector<game::ItemUICost*> ActiveRows() {
        std::vector<game::ItemUICost*> out;
        for (auto& row : panel->costItems)
            if (row && row->gameObject()->activeSelf()) out.push_back(row.Get());
        return out;
    }

    std::shared_ptr<engine::ManualClock> clock;
    game::ItemScriptableObject *coinItem = nullptr, *ore = nullptr, *gem = nullptr;
    game::GameData* gameData = nullptr;
    game::UpgradeAnimationGameEvent* reveal = nullptr;
    game::StatSO* stat = nullptr;
    UnlockableSO* unlock = nullptr;
    engine::GameObject* canvas = nullptr;
    engine::EventSystem* events = nullptr;
    UnlockPanel* panel = nullptr;
    UpgradeAnimation* animation = nullptr;
};

TEST_F(UnlockPanelTest, PaysAndGrantsOnlyWhenTheRevealCloses) {
    // Enough for the first level at 50 coins and 5 ore, leaving 30 and 2, but not for the second
    // at 100 and 10.
    coins->value = 80;
    Hold("ore", 7);
    int bought = 0, announced = 0;
    auto a = UnlockPanel::OnBuyUnlockStatic.Subscribe([&] { ++bought; });
    auto b = UpgradeAnimation::OnUpgradePurchased.Subscribe([&] { ++announced; });
    Open();
    ASSERT_TRUE(panel->buyButton->interactable);
    // The current value comes first in red and the next one in green, taken from levels 0 and 1 of
    // the stat.
    EXPECT_EQ(panel->unlockPreviewText->text, "<style=SubheaderPrimary><color=#CC4D4D>1</color> > <color=#4DCC4D>1.5");
    BuyAndReveal();
    EXPECT_EQ(animation->State(), UpgradeAnimation::States::Finished);
    // The finished reveal gives its accept button the selection, so it can be confirmed without a
    // pointer.
    EXPECT_EQ(events->currentSelectedGameObject(), animation->acceptButton->gameObject());
    EXPECT_EQ(animation->upgradeTierBefore->text, "0");
    EXPECT_EQ(animation->upgradeTierAfter->text, "I");
    EXPECT_EQ(coins->value, 80);  // the reveal alone pays nothing
    EXPECT_EQ(inventory->CountOf("ore"), 7);
    EXPECT_EQ(stat->StatIndex(), 0);
    animation->acceptButton->Press();
    animation->acceptButton->Press();  // a second accept grants nothing more
    EXPECT_EQ(coins->value, 30);
    EXPECT_EQ(inventory->CountOf("ore"), 2);
    EXPECT_EQ(stat->StatIndex(), 1);
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(announced, 1);
    // Redrawn for the next level, which the player cannot afford.
    EXPECT_FALSE(panel->buyButton->interactable);
    // One coin row and one ore row. The coin row now asks for 100, so the cost was read again at
    // the new level.
    EXPECT_EQ(ActiveRows().size(), 2u);
    EXPECT_EQ(ActiveRows()[0]->cost, 100);
}

// The cost can go while the reveal plays (the forge smelts the ore, another
// screen spends the coins, the level is bought elsewhere): nothing is granted.
TEST_F(UnlockPanelTest, TheRevealsEndChecksTheCostAgain) {
    struct Case {
        const char* what;
        std::function<void()> meanwhile;
    } cases[] = {
        {"forge eats the ore", [this] { inventory->RemoveFromDictionary("ore", 3); }},
        {"coins spent", [this] { coin->AdjustCount(-40, false); }},
        {"level gone", [this] { stat->SetStatIndex(3); }},
    };
    // Each case starts with 60 coins and 5 ore, enough for the first level, and breaks one
    // condition while the reveal is open: 2 ore against 5, 20 coins against 50, or a stat already
    // at its last level.
    for (auto& c : cases) {
        stat->SetStatIndex(0);
        coins->value = 60;
        Hold("ore", 5);
        Open();
        BuyAndReveal();
        c.meanwhile();
        // Taken after the interference, so the comparison covers only what closing the reveal
        // does.
        int levelBefore = stat->StatIndex(), coinsBefore = coins->value, oreBefore = inventory->CountOf("ore");
        // Emptied right before the close, so the one warning counted below must come from the
        // refused purchase.
        log().Clear();
        animation->Close();
        EXPECT_EQ(stat->StatIndex(), levelBefore) << c.what;
        EXPECT_EQ(coins->value, coinsBefore) << c.what;
        EXPECT_EQ(inventory->CountOf("ore"), oreBefore) << c.what;
        EXPECT_EQ(log().Count(engine::LogLevel::Warning), 1u) << c.what << log().Dump();
        // Lets the popups finish closing before the next case opens them again.
        StepSeconds(0.6f);
    }
}

TEST_F(UnlockPanelTest, ASecondRevealWhileOneIsOpenIsRefused) {
    coins->value = 500;
    Hold("ore", 50);
    Open();
    BuyAndReveal();
    int other = 0;
    log().Clear();
    // Raised directly with its own callback, going round the panel. The refused callback must be
    // dropped and not queued, so it stays uncalled even after the first reveal closes.
    reveal->Raise(game::UpgradeAnimationData(unlock, [&] { ++other; }, nullptr));
    EXPECT_EQ(log().Count(engine::LogLevel::Warning), 1u);
    animation->Close();
    EXPECT_EQ(stat->StatIndex(), 1);  // the open reveal's purchase went through
    EXPECT_EQ(other, 0);
}

TEST_F(UnlockPanelTest, SkippingBeforeAndDuringThePlay) {
    coins->value = 500;
    Hold("ore", 50);
    Open();
    animation->SkipAnimation();  // closed: ignored
    panel->buyButton->Press();
    // The press alone reaches Shown. No time has passed yet, so the skip that follows comes before
    // the play has begun.
    ASSERT_EQ(animation->State(), UpgradeAnimation::States::Shown);
    animation->SkipAnimation();  // before the play: only marked
    EXPECT_EQ(animation->State(), UpgradeAnimation::States::Shown);
    // BuyAndReveal allows 4 seconds for the same path; here 0.6 is enough because the earlier skip
    // was remembered.
    StepSeconds(0.6f);  // the popup opens and plays, which then completes at once
    EXPECT_EQ(animation->State(), UpgradeAnimation::States::Finished);
    EXPECT_FALSE(animation->skipButton->activeSelf());
    animation->SkipAnimation();  // after the finish: ignored
    EXPECT_EQ(animation->State(), UpgradeAnimation::States::Finished);
    // Skipping shortens only the play. The purchase still goes through at the close, as it does
    // after a full reveal.
    animation->Close();
    EXPECT_EQ(stat->StatIndex(), 1);
}

TEST_F(UnlockPanelTest, APurchaseClearsItsOwnPinOnly) {
    struct Case {
        Types pinned;
        Types after;
    } cases[] = {{Types::PickaxeDamage, Types::None}, {Types::SwordDamage, Types::SwordDamage}};
    // The unlock's own type is PickaxeDamage, so the first case clears the pin and the second
    // leaves another upgrade pinned. The stat is set back each time so that there is a level to
    // buy.
    for (auto& c : cases) {
        stat->SetStatIndex(0);
        coins->value = 500;
        Hold("ore", 50);
        gameData->pinnedUnlockable = c.pinned;
        Open();
        EXPECT_EQ(panel->pinButton->isOn, c.pinned == Types::PickaxeDamage);
        BuyAndReveal();
        animation->Close();
        EXPECT_EQ(stat->StatIndex(), 1);  // levels remain
        EXPECT_EQ(gameData->pinnedUnlockable, c.after);
        StepSeconds(0.6f);
    }
    // The loop ends with SwordDamage pinned, so switching on here also shows that the panel's
    // unlock replaces another pin. Switching off leaves None and does not bring the old pin back.
    panel->pinButton->SetIsOn(true);
    EXPECT_EQ(gameData->pinnedUnlockable, Types::PickaxeDamage);
    panel->pinButton->SetIsOn(false);
    EXPECT_EQ(gameData->pinnedUnlockable, Types::None);
}

TEST_F(UnlockPanelTest, AMaxedStatShowsNothingToBuy) {
    stat->SetStatIndex(3);
    // Plenty of coins, so the dead button can only come from the level being the last one.
    coins->value = 10000;
    Open();
    EXPECT_EQ(panel->unlockPreviewText->text, "<style=SubheaderPrimary><color=#CC4D4D>MAXED");
    EXPECT_TRUE(ActiveRows().empty());
    EXPECT_TRUE(panel->maxedTextObject->activeSelf());
    EXPECT_FALSE(panel->buyButton->interactable);
    EXPECT_EQ(panel->buyButtonText->text, panel->maxText);
    // The pin's parent object is hidden, which takes the whole control away and not just its
    // toggle.
    EXPECT_FALSE(panel->pinButton->transform()->parent()->gameObject()->activeSelf());
}

TEST_F(UnlockPanelTest, AKeyForAnOpenCaveIsNotForSale) {
    auto* key = Item("key_dungeon", Rarity::Rare, Attr::IsKey);
    key->keyCaveVariant = game::LevelManager::CaveVariants::Dungeon;
    auto* open = engine::AssetRegistry::Get().Create<game::BoolVariable>("DungeonOpen");
    // Entry 1 is the flag that goes with the Dungeon variant set on the key, so changing this
    // variable opens or shuts that cave for the panel.
    gameData->unlockedCaves[1] = open;
    unlock->reward = UnlockableSO::UnlockRewards::Item;
    unlock->itemReward = key;
    unlock->itemRewardCount = 1;
    unlock->unlockType = Types::None;
    // At 10 coins against 100 the key can be paid for in each case, so only the cave and the held
    // key decide whether it is for sale.
    unlock->UnlockCosts = {{10, {}}};
    coins->value = 100;
    struct Case {
        bool caveOpen;
        int held;
        bool forSale;
    } cases[] = {{false, 0, true}, {true, 0, false}, {false, 1, false}};
    for (auto& c : cases) {
        open->value = c.caveOpen;
        // Emptied each time, so a key from one case cannot carry over into the next.
        inventory->InventoryDictionary.clear();
        if (c.held) Hold("key_dungeon", c.held);
        panel->ShowUnlock(unlock, false);
        EXPECT_EQ(panel->buyButton->interactable, c.forSale) << c.caveOpen << " " << c.held;
        EXPECT_EQ(panel->maxedTextObject->activeSelf(), !c.forSale);
    }
}

TEST_F(UnlockPanelTest, RowsLayOutAndArePooled) {
    auto* a = Item("a");
    auto* b = Item("b");
    auto* c = Item("c");
    panel->costLayoutGroup->padding.bottom = 7;
    // Awake is run again after the change, so 7 is taken as the padding to go back to once a
    // layout no longer needs its own.
    panel->Awake();  // records the grid's padding as built
    struct Case {
        std::vector<UnlockInput> inputs;
        size_t rows;  // with the coin row
        int constraint;
        int padding;
    } cases[] = {
        {{UnlockInput(a, 1), UnlockInput(b, 1), UnlockInput(c, 1)}, 4, 2, 7},
        {{UnlockInput(a, 1), UnlockInput(b, 1)}, 3, 1, 100},
        {{UnlockInput(a, 1), UnlockInput(nullptr, 4), UnlockInput(c, 1)}, 3, 2, 7},
    };
    // The layout follows the number of inputs listed, not the rows shown. Two inputs give a
    // constraint of 1 and a padding of 100. Three give 2 and the recorded 7, even in the last
    // case, where the null input gets no row and only 3 rows are active.
    for (auto& k : cases) {
        unlock->UnlockCosts = {{5, k.inputs}};
        panel->ShowUnlock(unlock, false);
        EXPECT_EQ(ActiveRows().size(), k.rows);
        EXPECT_EQ(panel->costLayoutGroup->constraintCount, k.constraint);
        EXPECT_EQ(panel->costLayoutGroup->padding.bottom, k.padding);
    }
    // The pool grows to the largest need, 3 inputs and the coin row, and then stays at that size.
    EXPECT_EQ(panel->costItems.size(), 4u);  // fewer rows hid the rest, more reused them
}

TEST_F(UnlockPanelTest, GemsMustBeHeldAndAreKept) {
    // With a coin cost of 0 there is no coin row, so ore is row 0 and gem row 1.
    unlock->UnlockCosts = {{0, {UnlockInput(ore, 2), UnlockInput(gem, 1)}}};
    Hold("ore", 2);
    Open();
    // The ore is there in full, so the missing gem alone keeps the button off.
    EXPECT_FALSE(panel->buyButton->interactable);
    Hold("gem", 1);
    // Needed because Hold changes the dictionary without raising this event.
    inventory->OnUpdateInventory.Invoke();  // the open panel follows the inventory
    EXPECT_TRUE(panel->buyButton->interactable);
    EXPECT_EQ(ActiveRows()[1]->costText->text, "<color=#33CC33>1 / 1");
    BuyAndReveal();
    animation->Close();
    // The ore is spent, 2 - 2 = 0, while the gem works as a requirement and stays in the
    // inventory.
    EXPECT_EQ(inventory->CountOf("ore"), 0);
    EXPECT_EQ(inventory->CountOf("gem"), 1);
    EXPECT_EQ(stat->StatIndex(), 1);
}

}  // namespace
