/*
 * Tests brewing a three-tier potion from the list button through the panel and the reveal to the
 * changed potion and inventory. Pressing brew only starts the reveal, or shows a warning when
 * another tier is running; cost, tier and time change when the reveal is accepted. The fixture
 * keeps one potion, one unlock and enough stock for several brews, and its helpers cover the waits
 * that opening and accepting need. Other tests follow the timer, the bottle's particles and the
 * list badge, which are derived from the same potion state.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/UIParticleSystem.h"
#include "game/Camp/Unlockables/UnlockableDisplayer.h"
#include "game/Camp/WitchHut/PotionUnlockPanel.h"
#include "game/Camp/WitchHut/PotionUnlockableButton.h"
#include "game/Events/UpgradeAnimationGameEvent.h"
#include "game/Managers/LootManager.h"
#include "game/Saving/GameData.h"
#include "game/Templates/CampPanelTemplates.h"
#include "game/Templates/WitchHutTemplates.h"
#include "game/UI/AlertIndicator.h"
#include "game/UI/ItemUICost.h"
#include "game/UI/ItemUIFrame.h"
#include "game/UI/Popup.h"
#include "game/UI/UpgradeAnimation.h"
#include "game/Unlockables/PotionSO.h"
#include "game/Unlockables/UnlockableSO.h"
#include "../Loot/LootFixture.h"

namespace {

using game::PotionSO;
using game::PotionUnlockPanel;
using game::UnlockableSO;
using game::UnlockInput;
using game::UpgradeAnimation;

// The hut's brewing panel, the reveal and one potion's list button.
class BrewingTest : public economy_test::EconomyWorld {
protected:
    BrewingTest() {
        auto& r = engine::AssetRegistry::Get();
        coin->coinItem = Item("coin");
        coal = Item("coal");
        bar = Item("bar");
        gem = Item("gem", Rarity::Epic, Attr::IsGem);
        potion = r.Create<PotionSO>("TimePotion");
        // Indexed by tier, with the entry at 0 standing before tier 1, so tier 2 has the value 10.
        // The cost rows below start at tier 1 instead, which puts tier 2's cost at index 1.
        potion->potionTierValues = {0, 5, 10, 15};
        potion->potionColorEffect = "<color=#4FC3F7>";
        unlock = r.Create<UnlockableSO>("Unlock TimePotion");
        unlock->reward = UnlockableSO::UnlockRewards::Potion;
        unlock->potionReward = potion;
        unlock->unlockType = game::StatSO::StatTypes::None;
        unlock->coinObject = coin;
        unlock->playerInventory = inventory;
        unlock->overwriteRewardText = true;
        unlock->OverwriteRewardTexts = {"+5 s", "+10 s", "+15 s"};
        // Each tier asks for a different item and no coins, so the item that goes missing from the
        // inventory shows which tier was paid.
        unlock->UnlockCosts = {{0, {UnlockInput(coal, 5)}}, {0, {UnlockInput(bar, 3)}}, {0, {UnlockInput(gem, 1)}}};
        gameData = r.Create<game::GameData>("GameData");
        reveal = r.Create<game::UpgradeAnimationGameEvent>("Reveal");
        engine::GameObject::Create("LootManager")->AddComponent<game::LootManager>()->coinObject = coin;
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        panel = game::WitchHutTemplates::BuildBrewingPanel(canvas->transform(), inventory, gameData, reveal);
        animation = game::CampPanelTemplates::BuildUpgradeAnimation(canvas->transform(), reveal);
        // The builder hands back the buttons it made through this list. There is one unlock, so
        // there is one button.
        std::vector<game::PotionUnlockableButton*> made;
        displayer = game::WitchHutTemplates::BuildPotionList(canvas->transform(), panel, {unlock}, &made);
        button = made.at(0);
        Hold("coal", 20);
        Hold("bar", 20);
        // A single gem pays for one tier 3 brew, while coal and bars cover several.
        Hold("gem", 1);
        Step();
        // These events are static and outlast a single test, so subscribers left by an earlier one
        // are dropped before the body adds its own.
        PotionUnlockPanel::OnBrewPotionStatic.Clear();
        PotionUnlockPanel::OnBrewPotionStaticParam.Clear();
    }

    void Hold(const std::string& id, int n) { inventory->InventoryDictionary[id] = {n, true}; }
    // Goes through the list's selection, as a click would, and then waits for the panel to open.
    // Tests set the potion's tier and time beforehand, because the panel reads them on opening.
    void Open() {
        displayer->OnSelectPart(button);
        StepSeconds(0.6f);
    }
    // The reveal opens, plays and its accept button closes it.
    void RevealAndAccept() {
        // Accepting is valid only once the reveal has finished. The assertion ends this helper
        // early, not the calling test, so a failure here is followed by failures in the caller's
        // own checks.
        StepSeconds(4);
        ASSERT_EQ(animation->State(), UpgradeAnimation::States::Finished);
        animation->acceptButton->Press();
        StepSeconds(0.5f);
    }
    // The panel keeps a set of cost rows and hides those it doesn't need, so only active ones
    // count as shown.
    std::vector<game::ItemUICost*> Rows() {
        std::vector<game::ItemUICost*> out;
        for (auto& row : panel->costItems)
            if (row && row->gameObject()->activeSelf()) out.push_back(row.Get());
        return out;
    }
    std::string Label() { return panel->buyButtonText->text; }

    game::ItemScriptableObject *coal = nullptr, *bar = nullptr, *gem = nullptr;
    PotionSO* potion = nullptr;
    UnlockableSO* unlock = nullptr;
    game::GameData* gameData = nullptr;
    game::UpgradeAnimationGameEvent* reveal = nullptr;
    PotionUnlockPanel* panel = nullptr;
    UpgradeAnimation* animation = nullptr;
    game::UnlockableDisplayer* displayer = nullptr;
    game::PotionUnlockableButton* button = nullptr;
};

// An active tier-1 potion switched to tier 2: the warning first, then nothing
// until the reveal's end, which pays tier 2's row, drops the old time and
// credits 300 s before telling anyone.
TEST_F(BrewingTest, SwitchingATierWarnsAndTheRevealsEndPaysSwitchesAndCredits) {
    potion->tier = 1;
    potion->TimeRemaining = 600;
    potion->HasUsed = true;
    Open();
    // Position 0 means the title begins with the potion's colour tag, so the colour applies from
    // its first character.
    EXPECT_EQ(panel->unlockTitle->text.find("<color=#4FC3F7>"), 0u);
    EXPECT_EQ(Label(), "Brew");
    // The argument is a step from the shown tier, not a tier number: 1 moves the view from tier 1
    // to tier 2. The potion itself keeps its tier.
    panel->AdjustVisualTier(1);
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Rows()[0]->itemFrame->item, bar);
    EXPECT_EQ(Rows()[0]->cost, 3);
    EXPECT_EQ(Label(), "SWITCH");
    EXPECT_EQ(panel->tierTexts[1]->color.a, 1);
    EXPECT_FLOAT_EQ(panel->tierTexts[0]->color.a, 0.25f);

    int brews = 0;
    // Both values are copied inside the callback, so they show what a listener sees at that
    // moment. The -1 would remain if the event did not fire.
    int timeAtEvent = -1, tierAtEvent = -1;
    auto a = PotionUnlockPanel::OnBrewPotionStatic.Subscribe([&] { ++brews; });
    auto b = PotionUnlockPanel::OnBrewPotionStaticParam.Subscribe([&](PotionSO* p) {
        timeAtEvent = p->TimeRemaining;
        tierAtEvent = p->Tier();
    });
    panel->buyButton->Press();
    StepSeconds(0.6f);
    EXPECT_TRUE(panel->changeTierWarning->IsDisplaying());
    EXPECT_EQ(animation->State(), UpgradeAnimation::States::Closed);
    // Confirming the warning leads to the reveal, which is still not a purchase.
    panel->OnBrewNewTier();
    StepSeconds(0.6f);
    EXPECT_FALSE(panel->changeTierWarning->IsDisplaying());
    EXPECT_NE(animation->State(), UpgradeAnimation::States::Closed);
    // The click changed nothing.
    EXPECT_EQ(potion->Tier(), 1);
    EXPECT_EQ(potion->TimeRemaining, 600);
    EXPECT_EQ(inventory->CountOf("bar"), 20);
    EXPECT_EQ(brews, 0);

    RevealAndAccept();
    EXPECT_EQ(potion->Tier(), 2);
    // The 600 seconds of the old tier are lost, so the result is 300 and not 900. Only the bars of
    // tier 2 are paid, 20 down to 17.
    EXPECT_EQ(potion->TimeRemaining, 300);
    EXPECT_EQ(inventory->CountOf("bar"), 17);
    EXPECT_EQ(inventory->CountOf("coal"), 20);
    EXPECT_EQ(brews, 1);
    EXPECT_EQ(timeAtEvent, 300);
    EXPECT_EQ(tierAtEvent, 2);
    EXPECT_EQ(Label(), "Brew");
    EXPECT_FLOAT_EQ(panel->activeTierCanvas->alpha, 1);
}

// A potion counts as full at 1200 seconds, but only for the tier that is running. Looking at
// another tier makes the button usable again, at the price of a warning.
TEST_F(BrewingTest, WhatTheBrewButtonOffers) {
    struct Case {
        const char* what;
        int tier, time, shownDelta;
        bool interactable;
        const char* label;
        bool warns;
    } cases[] = {
        {"inactive, shown tier 3", 1, 0, 2, true, "Brew", false},
        {"full at the shown tier", 2, 1200, 0, false, "Full", false},
        {"full, another tier", 2, 1200, -1, true, "SWITCH", true},
        {"same tier with time left", 1, 300, 0, true, "Brew", false},
    };
    // Tier and time are set anew for each case, but the inventory carries over. The first case
    // therefore uses the only gem, and the later ones need none.
    for (const auto& c : cases) {
        potion->tier = c.tier;
        potion->TimeRemaining = c.time;
        Open();
        if (c.shownDelta != 0) panel->AdjustVisualTier(c.shownDelta);
        EXPECT_EQ(panel->buyButton->interactable, c.interactable) << c.what;
        EXPECT_EQ(Label(), c.label) << c.what;
        if (c.interactable) {
            panel->OnBrew();
            StepSeconds(0.6f);
            EXPECT_EQ(panel->changeTierWarning->IsDisplaying(), c.warns) << c.what;
            // The warning and the reveal exclude each other: exactly one of them opens after a
            // click.
            EXPECT_EQ(animation->State() != UpgradeAnimation::States::Closed, !c.warns) << c.what;
            if (c.warns) panel->changeTierWarning->Hide();
            else RevealAndAccept();
        }
        // The panel is closed and given time to finish, so the next Open starts from a freshly
        // read potion.
        panel->HideUnlock();
        StepSeconds(0.5f);
    }
    EXPECT_EQ(potion->Tier(), 1) << "the last case brewed tier 1";
    // Same tier, so time adds up: the 300 seconds left plus 300 from the brew. The case before it
    // was stopped at the warning and brewed nothing.
    EXPECT_EQ(potion->TimeRemaining, 600);
}

// The cost can go while the reveal plays: the brew is dropped, nothing paid.
TEST_F(BrewingTest, TheRevealsEndChecksTheCostAgain) {
    potion->tier = 1;
    Open();
    panel->OnBrew();
    StepSeconds(0.6f);
    // Leaves 2 coal where tier 1 costs 5. The click was affordable, so only a second check at the
    // end of the reveal can stop the brew.
    inventory->RemoveFromDictionary("coal", 18);
    int brews = 0;
    auto a = PotionUnlockPanel::OnBrewPotionStatic.Subscribe([&] { ++brews; });
    // Cleared so that the one warning counted below is the one from the dropped brew.
    log().Clear();
    RevealAndAccept();
    EXPECT_EQ(potion->TimeRemaining, 0);
    EXPECT_FALSE(potion->HasUsed);
    EXPECT_EQ(inventory->CountOf("coal"), 2);
    EXPECT_EQ(brews, 0);
    EXPECT_EQ(log().Count(engine::LogLevel::Warning), 1u);
}

TEST_F(BrewingTest, TheTimerAndTheBottleFollowTheTimeLeft) {
    potion->TimeRemaining = 245;
    Open();
    EXPECT_EQ(panel->timerText->text, "4m 5s");
    // The bar shows the share of the 1200-second maximum, here about 0.2. The text splits the same
    // 245 seconds into 4 minutes and 5.
    EXPECT_NEAR(panel->timerFill->fillAmount, 245.0f / 1200, 1e-6);
    potion->TimeRemaining = 600;
    // The potion has changed but the text has not, because the panel reads the time on its refresh
    // and not on each change.
    EXPECT_EQ(panel->timerText->text, "4m 5s");
    StepSeconds(1.05f);  // refreshed once a second
    EXPECT_EQ(panel->timerText->text, "10m 0s");
    EXPECT_FLOAT_EQ(panel->potionFill->ownMaterial().GetFloat("_ClipUvUp"), 0.5f);
    potion->TimeRemaining = 0;
    StepSeconds(1.05f);
    // No time left does not mean an empty bottle: the fill goes to 0.9 instead of 0, while 600 of
    // 1200 seconds gave 0.5.
    EXPECT_FLOAT_EQ(panel->potionFill->ownMaterial().GetFloat("_ClipUvUp"), 0.9f);
}

// A running potion bubbles, faster from tier 2, and sparks at tier 3; an idle
// one is still, and opening the panel starts from a clear bottle.
TEST_F(BrewingTest, TheBottleBubblesByTierWhileThePotionRuns) {
    struct Case {
        const char* what;
        float timeLeft;
        int tier;
        bool bubbles;
        float rate;
        bool sparks;
    } cases[] = {
        {"idle", 0, 1, false, 5, false},
        {"tier 1", 300, 1, true, 5, false},
        {"tier 2", 300, 2, true, 10, false},
        {"tier 3", 300, 3, true, 10, true},
    };
    ASSERT_TRUE(panel->potionParticles && panel->potionLightingParticles);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        potion->TimeRemaining = c.timeLeft;
        potion->SetTier(c.tier);
        Open();
        EXPECT_EQ(panel->potionParticles->isPlaying(), c.bubbles);
        EXPECT_FLOAT_EQ(panel->potionParticles->emission.rateOverTime, c.rate);
        EXPECT_EQ(panel->potionLightingParticles->isPlaying(), c.sparks);
        // Playing alone does not prove that particles appear, so a second passes before they are
        // counted.
        StepSeconds(1);
        EXPECT_EQ(panel->potionParticles->particleCount() > 0, c.bubbles);
        EXPECT_EQ(panel->potionLightingParticles->particleCount() > 0, c.sparks);
        // Called while the tier 3 sparks are alive, so the count of 0 comes from the clearing and
        // not from sparks that had run out.
        panel->OnOpenUnlock();
        EXPECT_EQ(panel->potionLightingParticles->particleCount(), 0);
        displayer->Deselect();
        StepSeconds(0.6f);
    }
}

// The bubbles and sparks take the potion's hue: its shift turns their red
// base to the potion's own colour, so each potion bubbles in its colour.
TEST_F(BrewingTest, TheBottlesParticlesTakeThePotionsHue) {
    potion->potionParticleHue = 199;  // the blue of a time potion
    potion->TimeRemaining = 300;
    // Tier 3 is needed because the sparks run only there, and both particle systems are checked.
    potion->SetTier(3);
    Open();
    StepSeconds(1);
    bool bubbles = false, sparks = false;
    // Reads the colours as they will be drawn, after the hue shift, instead of the settings on the
    // particle systems.
    for (const auto& item : engine::BuildUIDrawList()) {
        const bool isBubble = item.graphic == panel->potionParticles.Get();
        if (!isBubble && item.graphic != panel->potionLightingParticles.Get()) continue;
        (isBubble ? bubbles : sparks) = true;
        EXPECT_GT(item.color.b, item.color.r) << "blue, not the red base";
        EXPECT_GT(item.color.g, item.color.r);
    }
    // Without these flags the colour checks would pass when no particle was drawn at all.
    EXPECT_TRUE(bubbles);
    EXPECT_TRUE(sparks);
}

TEST_F(BrewingTest, TheListBadgeIsForANeverBrewedAffordablePotion) {
    EXPECT_TRUE(button->indicator->IsActive());
    Open();
    panel->OnBrew();
    RevealAndAccept();
    ASSERT_TRUE(potion->HasUsed);
    // Still affordable after the brew, so the badge can only have gone out because the potion has
    // been used.
    ASSERT_TRUE(unlock->IsAffordable(false));
    EXPECT_FALSE(button->indicator->IsActive());
}

}  // namespace
