// The achievement list: row texts and claim states, claiming once, the count,
// and the ready / locked / claimed order with its key navigation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIParticleSystem.h"
#include "game/Achievements/AchievementDatabase.h"
#include "game/Achievements/AchievementManager.h"
#include "game/Achievements/AchievementPanel.h"
#include "game/Achievements/AchievementSO.h"
#include "game/Achievements/AchievementUI.h"
#include "game/Achievements/CountAchievementTrigger.h"
#include "game/Achievements/ManualAchievementTrigger.h"
#include "game/Skills/SkillsDatabase.h"
#include "game/Templates/AchievementListTemplate.h"
#include "game/UI/AlertIndicator.h"
#include "game/UI/Popup.h"
#include "game/UI/UIFactory.h"
#include "game/Variables/IntVariable.h"
#include "support/TestWorld.h"

using namespace game;

namespace {

// Builds a small achievement database and its list on a test canvas. Tests usually add
// achievements, set their states, build the list, and then read the rows.
class AchievementListTest : public testing_support::TestWorld {
protected:
    // The member initialisers below have already created the assets when this body runs, so the
    // skill database can be given its points variable before it becomes the instance.
    AchievementListTest() {
        skills->skillPoints = points;
        skills->MakeInstance();
    }
    engine::AssetRegistry& Reg() { return engine::AssetRegistry::Get(); }
    // Without a trigger of its own the achievement gets a manual one. The state is reset to locked
    // and unclaimed, so Set has to come after Add.
    AchievementSO* Add(const std::string& id, bool secret = false, AchievementTrigger* trigger = nullptr) {
        auto* a = Reg().Create<AchievementSO>("Achievement " + id);
        a->id = id;
        a->icon = "star:#ffd24a";
        a->iconGray = "star:#8a8a8a";
        a->isSecret = secret;
        a->trigger = trigger ? trigger : Reg().Create<ManualAchievementTrigger>("Trigger " + id);
        db->achievements.push_back(a);
        db->achievementStates[id] = {};
        return a;
    }
    void Set(const std::string& id, bool unlocked, bool claimed) { db->achievementStates[id] = {unlocked, claimed}; }
    // Call this after the achievements are added. A test that adds one later calls Setup to get
    // its row.
    AchievementUI* Build() {
        engine::Canvas* canvas = UIFactory::ScreenCanvas("Canvas", 0);
        ui = AchievementListTemplate::Build(canvas->transform(), db);
        ui->GetComponent<Popup>()->Display();
        Step();
        return ui;
    }
    // Finds a row by id because sorting changes positions, and returns null when there is none.
    // Setup replaces the rows, so look a row up again afterwards.
    AchievementPanel* Row(const std::string& id) {
        for (auto& p : ui->panels)
            if (p->achievement->id == id) return p.Get();
        return nullptr;
    }
    // Gives the rows from top to bottom as their positions in the database list, so 3 stands for
    // the fourth achievement added.
    std::vector<int> Order() {
        std::vector<int> out;
        for (auto& p : ui->panels) out.push_back(p->index);
        return out;
    }

    AchievementDatabase* db = Reg().Create<AchievementDatabase>("Achievements");
    IntVariable* points = Reg().Create<IntVariable>("PlayerSkillPoints");
    SkillsDatabase* skills = Reg().Create<SkillsDatabase>("SkillsDatabase");
    AchievementUI* ui = nullptr;
};

TEST_F(AchievementListTest, ProgressShowsTwoDecimalsOrAWholeNumber) {
    // The fraction becomes a percentage with at most two decimals and no trailing zeros: 0.1234
    // gives 12.34 and one third gives 33.33. The value 53/100 has no exact float form, yet must
    // still read 53.
    struct Case {
        float progress;
        const char* shown;
    } cases[] = {
        {0.5f, "50"}, {0.1234f, "12.34"}, {1.0f, "100"}, {53.0f / 100.0f, "53"}, {0.0f, "0"}, {1.0f / 3.0f, "33.33"},
    };
    for (const Case& c : cases) EXPECT_EQ(AchievementPanel::ProgressLabel(c.progress), c.shown) << c.progress;

    // A counter's row shows its share with a bar; a one-off's row has none.
    auto* floors = Reg().Create<IntVariable>("Floors");
    // 53 of a target of 100 gives a share of 0.53, shown as text with a percent sign and as the
    // bar's fill.
    floors->SetValue(53);
    auto* count = Reg().Create<CountAchievementTrigger>("Trigger count");
    count->countVariable = floors;
    count->target = 100;
    Add("count", false, count);
    Add("manual");
    Build();
    EXPECT_TRUE(Row("count")->progressRoot->activeSelf());
    EXPECT_EQ(Row("count")->progressText->text, "53%");
    EXPECT_FLOAT_EQ(Row("count")->progressBar->fillAmount, 0.53f);
    EXPECT_FALSE(Row("manual")->progressRoot->activeSelf());
}

TEST_F(AchievementListTest, EachClaimStateShowsItsCaptionDimmingAndBadge) {
    // The locked and the ready achievement are both secret, so the differences in title and icon
    // come from the unlock alone.
    Add("locked", true);
    Add("ready", true);
    Add("claimed");
    Set("ready", true, false);
    Set("claimed", true, true);
    Build();

    AchievementPanel* locked = Row("locked");
    EXPECT_EQ(locked->title->text, "???") << "a locked secret hides its title";
    EXPECT_EQ(locked->description->text, locked->revealString.Get());
    EXPECT_EQ(locked->icon->sprite, "star:#8a8a8a");
    EXPECT_EQ(locked->claimButtonText->text, locked->lockedString.Get());
    EXPECT_FALSE(locked->claimButton->interactable);
    // Locked and claimed rows share this dimming, so the caption is what tells them apart.
    EXPECT_FLOAT_EQ(locked->claimCanvas->alpha, 0.5f);
    EXPECT_FALSE(locked->alertIndicator->IsActive());

    AchievementPanel* ready = Row("ready");
    EXPECT_EQ(ready->title->text, ready->achievement->Title()) << "unlocked, the secret shows itself before the claim";
    EXPECT_EQ(ready->icon->sprite, "star:#ffd24a");
    EXPECT_EQ(ready->claimButtonText->text, ready->claimString.Get());
    EXPECT_TRUE(ready->claimButton->interactable);
    EXPECT_FLOAT_EQ(ready->claimCanvas->alpha, 1.0f);
    EXPECT_TRUE(ready->alertIndicator->IsActive());
    EXPECT_TRUE(ready->textAnimator->enabled());
    // The argument fills the reward of one skill point into the text.
    EXPECT_EQ(ready->textAnimator->text, ready->skillPointString.Get({"1"}));

    AchievementPanel* claimed = Row("claimed");
    EXPECT_EQ(claimed->claimButtonText->text, claimed->claimedString.Get());
    EXPECT_FLOAT_EQ(claimed->claimCanvas->alpha, 0.5f);
    // A claimed row has its reward text both switched off and emptied.
    EXPECT_FALSE(claimed->textAnimator->enabled());
    EXPECT_EQ(claimed->textAnimator->text, "");
}

TEST_F(AchievementListTest, AClaimPaysOneSkillPointOnceAndFadesOnGameTime) {
    Add("a");
    Add("b");
    Set("a", true, false);
    // This one is claimed from the start without having paid anything here. Claiming the other
    // must therefore give 2, where simply adding a point would give 1.
    Set("b", true, true);
    Build();
    AchievementPanel* row = Row("a");
    row->ClaimReward();
    EXPECT_TRUE(db->achievementStates["a"].claimed);
    EXPECT_EQ(points->Value(), 2) << "recomputed from the registry: two claimed";
    // Calling the method directly bypasses the disabled button, so this exercises the method's own
    // refusal of a second claim.
    row->ClaimReward();
    EXPECT_EQ(points->Value(), 2) << "the second press does nothing";
    EXPECT_FALSE(row->claimButton->interactable);
    EXPECT_EQ(row->claimButtonText->text, row->claimedString.Get());
    // No frame has run since the claim, so the fade from 1 to 0.5 has not begun. After 0.6 seconds
    // it must be complete.
    EXPECT_FLOAT_EQ(row->claimCanvas->alpha, 1.0f) << "the dimming fades";
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(row->claimCanvas->alpha, 0.5f);

    // A locked row cannot be claimed.
    Add("c");
    // Builds a row for the achievement just added, which is why the row is looked up afresh on the
    // next line.
    ui->Setup();
    Row("c")->ClaimReward();
    EXPECT_FALSE(db->achievementStates["c"].claimed);
}

TEST_F(AchievementListTest, RowsSortReadyThenLockedThenClaimedAndChainTheirButtons) {
    // The digit in each id equals its place in the database, which makes the expected orders below
    // readable.
    for (int i = 0; i < 10; ++i) Add("a" + std::to_string(i));
    Set("a3", true, false);
    Set("a7", true, false);
    Set("a1", true, true);
    Set("a2", true, true);
    Build();
    ui->Refresh();
    // Ready rows 3 and 7 lead, the six locked rows follow, and claimed 1 and 2 end the list.
    // Within a group the database order is kept.
    EXPECT_EQ(Order(), (std::vector<int>{3, 7, 0, 4, 5, 6, 8, 9, 1, 2}));
    for (size_t i = 0; i < ui->panels.size(); ++i) {
        AchievementPanel* p = ui->panels[i].Get();
        // The sibling index decides where the row sits under its parent, so it must agree with the
        // order of the panel list.
        EXPECT_EQ(p->transform()->GetSiblingIndex(), static_cast<int>(i));
        engine::Button* b = p->ClaimButton();
        // The chain follows the sorted order and does not wrap: the first button has nothing above
        // it and the last has nothing below.
        EXPECT_EQ(b->navigation.selectOnUp.Get(), i == 0 ? nullptr : ui->panels[i - 1]->ClaimButton());
        EXPECT_EQ(b->navigation.selectOnDown.Get(), i + 1 == ui->panels.size() ? nullptr : ui->panels[i + 1]->ClaimButton());
    }
    // The count counts unlocked states, claimed or not.
    EXPECT_EQ(ui->progressText->text, "4/10");
    // Unlocked are a1, a2, a3 and a7, so 4 of 10 fills the bar to 0.4.
    EXPECT_FLOAT_EQ(ui->progressBar->fillAmount, 0.4f);

    // A claim does not move its row until the next refresh.
    Row("a3")->ClaimReward();
    EXPECT_EQ(ui->panels[0]->index, 3);
    ui->Refresh();
    // Now claimed, a3 goes to the last group and stands after 1 and 2 because of its later place
    // in the database.
    EXPECT_EQ(Order(), (std::vector<int>{7, 0, 4, 5, 6, 8, 9, 1, 2, 3}));
}

TEST_F(AchievementListTest, OneRowHasNoNeighboursAndNoAchievementsCountZeroOfZero) {
    Build();
    ui->Refresh();
    EXPECT_TRUE(ui->panels.empty());
    EXPECT_EQ(ui->progressText->text, "0/0");
    // With no achievements the share would be 0 divided by 0, so the bar must show a plain zero.
    EXPECT_FLOAT_EQ(ui->progressBar->fillAmount, 0.0f);

    Add("only");
    ui->Setup();
    // Stops the test here on a wrong size, since the lines below read the first panel.
    ASSERT_EQ(ui->panels.size(), 1u);
    EXPECT_EQ(ui->contentRoot->childCount(), 1) << "a second setup leaves no old rows";
    engine::Button* b = ui->panels[0]->ClaimButton();
    EXPECT_EQ(b->navigation.selectOnUp.Get(), nullptr);
    EXPECT_EQ(b->navigation.selectOnDown.Get(), nullptr);
}

// A claim bursts the row's impact and stars once, clipped by the list's view
// like the row itself; opening the list or pressing a locked row plays nothing.
TEST_F(AchievementListTest, AClaimBurstsItsParticlesOnceInsideTheListsMask) {
    Add("ready");
    Add("locked");
    Set("ready", true, false);
    Build();
    AchievementPanel* ready = Row("ready");
    AchievementPanel* locked = Row("locked");
    // Collects the draw items of one particle system from a freshly built draw list, so it shows
    // what would be drawn at the moment of the call.
    auto drawn = [](engine::UIParticleSystem* ps) {
        std::vector<engine::UIDrawItem> out;
        for (auto& item : engine::BuildUIDrawList())
            if (item.graphic == ps) out.push_back(item);
        return out;
    };
    auto live = [](AchievementPanel* p) { return p->impactParticle->particleCount() + p->starParticles->particleCount(); };
    // Half a second is left for a burst wrongly started by opening the list to show up.
    StepSeconds(0.5f);
    EXPECT_EQ(live(ready), 0) << "a ready row waits for its claim";
    locked->ClaimReward();
    Step();
    EXPECT_EQ(live(locked), 0);

    ready->ClaimReward();
    Step();
    // Taken one frame after the claim, while the burst is alive. No frame passes before the draw
    // list is read, so the number of star items must equal it.
    int stars = ready->starParticles->particleCount();
    EXPECT_GT(ready->impactParticle->particleCount(), 0);
    EXPECT_GT(stars, 0);
    engine::UIDrawItem icon;
    for (auto& item : engine::BuildUIDrawList())
        if (item.graphic == ready->icon.Get()) icon = item;
    // The icon is ordinary row content, so its clip rectangle serves as the reference for the
    // stars.
    ASSERT_TRUE(icon.clipped);
    auto sparks = drawn(ready->starParticles.Get());
    ASSERT_EQ(sparks.size(), static_cast<size_t>(stars));
    for (auto& item : sparks) {
        EXPECT_TRUE(item.clipped);
        EXPECT_EQ(item.clipRect.x, icon.clipRect.x);
        EXPECT_EQ(item.clipRect.y, icon.clipRect.y);
        EXPECT_EQ(item.clipRect.width, icon.clipRect.width);
        EXPECT_EQ(item.clipRect.height, icon.clipRect.height);
    }

    StepSeconds(1);
    EXPECT_EQ(live(ready), 0) << "one burst, no loop";
    EXPECT_FALSE(ready->impactParticle->isPlaying());
    EXPECT_FALSE(ready->starParticles->isPlaying());

    // Neither a second press nor the refresh that re-sorts the row replays it.
    ready->ClaimReward();
    // The refresh moves the claimed row below the locked one, and that move must not restart its
    // particles.
    ui->Refresh();
    Step();
    EXPECT_EQ(live(ready), 0);
}

TEST_F(AchievementListTest, AnUnlockRefreshesTheOpenListsRows) {
    auto* trigger = Reg().Create<ManualAchievementTrigger>("Manual");
    Add("a", false, trigger);
    Build();
    EXPECT_FALSE(Row("a")->claimButton->interactable);
    // Writing the state does not touch the row. The event raised next has to refresh it, and the
    // checks follow without a frame in between.
    Set("a", true, false);
    AchievementManager::OnAchievementUnlockedStatic.Invoke();
    EXPECT_TRUE(Row("a")->claimButton->interactable);
    EXPECT_TRUE(Row("a")->alertIndicator->IsActive());
}

}  // namespace
