/*
 * Tests smelting in the forge, both frame by frame and as a catch-up for time away, and the popup
 * that reports that catch-up. The fixture builds its own items, saved variables, skill and clock
 * in memory, then creates the forge and, where needed, the offline tracker from their templates.
 * Forge and tracker work on the same GameData, and the tracker passes the time away to the forge
 * through a static event. A case therefore fills the inventory first, then the saved record, then
 * calls Build, and reads the outcome back from the inventory and the variables.
 */
#include <gtest/gtest.h>

#include "engine/ui/UIParticleSystem.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIParticleSystem.h"
#include "game/Camp/Blacksmith/BlacksmithFire.h"
#include "game/Camp/Blacksmith/BlacksmithSmelting.h"
#include "game/Camp/Blacksmith/OfflineTracker.h"
#include "game/Managers/DataManager.h"
#include "game/Managers/LootManager.h"
#include "game/Saving/GameData.h"
#include "game/Skills/SkillSO.h"
#include "game/Skills/SkillsDatabase.h"
#include "game/Templates/ForgeTemplates.h"
#include "game/UI/AlertIndicator.h"
#include "game/UI/ItemUIFrame.h"
#include "game/UI/Popup.h"
#include "game/UI/PotionTracker.h"
#include "game/UI/UIFactory.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/IntVariable.h"
#include "game/Variables/ItemVariable.h"
#include "game/Variables/StringVariable.h"
#include "game/Variables/TimeVariable.h"
#include "../Loot/LootFixture.h"

namespace {

using game::BlacksmithSmelting;

// The forge and the welcome-back popup on a small record: copper ore (30 s
// an ingot, 2 ore each) and coal as fuel.
class ForgeTest : public economy_test::EconomyWorld {
protected:
    ForgeTest() {
        auto& r = engine::AssetRegistry::Get();
        clock = std::make_shared<engine::ManualClock>();
        // The manual clock is installed before any saved time is written, so the times away in the
        // cases are exact and do not depend on how long the test runs.
        engine::Clock::SetSource(clock);
        engine::AudioEngine::Recorder().Clear();
        ingot = Item("ingot", Rarity::Rare);
        ore = Item("ore", Rarity::Common, Attr::Smeltable);
        ore->smeltingResult = ingot;
        ore->smeltingLength = 30;
        ore->smeltingCost = 2;
        // Iron differs from ore in both numbers, 10 s and 3 an ingot against 30 s and 2, but gives
        // the same ingot. Coal lacks the Smeltable attribute, so it can be fuel but not input.
        iron = Item("iron", Rarity::Common, Attr::Smeltable);
        iron->smeltingResult = ingot;
        iron->smeltingLength = 10;
        iron->smeltingCost = 3;
        coal = Item("coal");
        // Runs after the four items exist, so that they are there to be loaded.
        game::LootManager::LoadAllItems();
        gameData = r.Create<game::GameData>("GameData");
        gameData->playerInventory = inventory;
        gameData->smeltingInput = r.Create<game::StringVariable>("SmeltingInput");
        gameData->smeltingInputCount = r.Create<game::IntVariable>("SmeltingInputCount");
        gameData->smeltingOutputCount = r.Create<game::IntVariable>("SmeltingOutputCount");
        gameData->isSmelting = r.Create<game::BoolVariable>("IsSmelting");
        gameData->lastSmeltedTime = r.Create<game::TimeVariable>("LastSmeltedTime");
        gameData->lastLogin = r.Create<game::TimeVariable>("LastLogin");
        // These two are not fields of GameData; they are reached by name through the registry, so
        // the names have to match exactly.
        r.Create<game::IntVariable>("SmeltingOfflineCount");
        r.Create<game::ItemVariable>("SmeltingOfflineOutputItem");
        skills = r.Create<game::SkillsDatabase>("Skills");
        skill = r.Create<game::SkillSO>("Skill efficientForger");
        skill->skillId = "efficientForger";
        skills->skillStates = {{"efficientForger", false}};
        skills->MakeInstance();
        canvas = game::UIFactory::ScreenCanvas("Canvas", 0);
        events = engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        // The event is static and outlives a single test, so listeners left by an earlier one are
        // removed here.
        BlacksmithSmelting::OnItemSmeltedStatic.Clear();
    }
    // The clock source is global. Without the reset, later tests would go on reading this
    // fixture's stopped time.
    ~ForgeTest() override { engine::Clock::Reset(); }

    // Sets the count outright and does not add to it, so a case can also lower what is held.
    void Hold(game::ItemScriptableObject* item, int n) { inventory->InventoryDictionary[item->itemId] = {n, false}; }
    int Held(game::ItemScriptableObject* item) { return inventory->CountOf(item->itemId); }
    // A record saved while the forge was smelting `input`.
    void SavedSmelting(game::ItemScriptableObject* input, double secondsAgo) {
        // The saved count is copied from the inventory, so Hold must have been called for the
        // input before this. A larger secondsAgo puts the last finished item further into the
        // past.
        gameData->smeltingInput->SetValue(input->itemId);
        gameData->smeltingInputCount->SetValue(Held(input));
        gameData->isSmelting->SetValue(true);
        gameData->lastSmeltedTime->SetValue(clock->Now().AddSeconds(-secondsAgo));
    }
    void Build(bool withTracker = false) {
        // The forge pointer is overwritten on each call. A case that builds in a loop has to
        // destroy the previous forge itself.
        forge = game::ForgeTemplates::BuildForge(canvas->transform(), gameData, coal);
        if (withTracker) tracker = game::ForgeTemplates::BuildOfflineTracker(canvas->transform(), gameData);
    }
    void Open() {
        // Waits 0.6 s after Display so that the popup's opening is over before a case presses its
        // buttons.
        forge->GetComponent<game::Popup>()->Display();
        StepSeconds(0.6f);
    }
    // Unlocking the skill makes smelting four times as fast but doubles the fuel from 1 to 2 coal
    // an item. Cases that loop undo it by resetting skillStates.
    void Skill() { game::SkillsDatabase::UnlockSkill("efficientForger"); }

    std::shared_ptr<engine::ManualClock> clock;
    game::ItemScriptableObject *ingot = nullptr, *ore = nullptr, *iron = nullptr, *coal = nullptr;
    game::GameData* gameData = nullptr;
    game::SkillsDatabase* skills = nullptr;
    game::SkillSO* skill = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::EventSystem* events = nullptr;
    // Points to the forge built last; the tracker below stays null unless Build was asked for one.
    BlacksmithSmelting* forge = nullptr;
    game::OfflineTracker* tracker = nullptr;
};

// The time since the last completed item becomes finished items at once,
// bounded by fuel and input; a clock set back credits and takes nothing.
TEST_F(ForgeTest, CatchUpIsBoundedByTimeFuelAndInput) {
    // The expected number is the smallest of three whole quotients: time by length, ore by 2, and
    // coal by fuel per item. In the skill row, 30 s at 7.5 s an item gives 4, below the 5 that 10
    // ore allow and the 50 that 100 coal allow. In the year row, time would allow over a million,
    // but 3000 ore end it at 1500.
    struct Case {
        const char* what;
        double away;
        int ore, coal;
        bool skill, disabled;
        int made;
    } cases[] = {
        {"95 s of 30 s items: the 5 s remainder is dropped", 95, 10, 100, false, false, 3},
        {"fuel bounds it: 3 coal at 2 an item", 100000, 10, 3, true, false, 1},
        {"input bounds it", 3600, 5, 100, false, false, 2},
        {"a year away is bounded by what it spends", 365.0 * 86400, 3000, 5000, false, false, 1500},
        {"the skill makes items 4 times as fast", 30, 10, 100, true, false, 4},
        {"clock set back a day", -86400, 10, 100, false, false, 0},
        {"turned off", 95, 10, 100, false, true, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        inventory->InventoryDictionary.clear();
        // Takes back the skill that an earlier row may have unlocked, before this row decides on
        // its own.
        skills->skillStates = {{"efficientForger", false}};
        if (c.skill) Skill();
        Hold(ore, c.ore);
        Hold(coal, c.coal);
        gameData->smeltingOutputCount->SetValue(0);
        // Zero seconds ago, so the saved time adds nothing and the span passed to the event below
        // is the time being tested.
        SavedSmelting(ore, 0);
        Build();
        forge->disableOfflineSmelting = c.disabled;
        int updates = 0, smelted = 0, reports = 0;
        auto u = inventory->OnUpdateInventory.Subscribe([&] { ++updates; });
        auto s = BlacksmithSmelting::OnItemSmeltedStatic.Subscribe([&](game::ItemScriptableObject* i, int count) {
            EXPECT_EQ(i, ingot);
            smelted += count;
            ++reports;
        });
        // Raises the event that the tracker would raise, so the forge's catch-up is tested without
        // building the popup.
        game::OfflineTracker::OnCalculateSmelt.Invoke(engine::TimeSpan::FromSeconds(c.away));
        EXPECT_EQ(gameData->smeltingOutputCount->Value(), c.made);
        EXPECT_EQ(smelted, c.made);
        EXPECT_EQ(reports, c.made > 0 ? 1 : 0) << "the whole catch-up is one report";
        EXPECT_EQ(updates, c.made > 0 ? 1 : 0);
        EXPECT_EQ(Held(ore), c.ore - 2 * c.made);
        // Fuel is charged for each finished item, 2 with the skill and 1 without. The dropped
        // remainder costs nothing: in the first row 100 coal become 97.
        EXPECT_EQ(Held(coal), c.coal - (c.skill ? 2 : 1) * c.made);
        EXPECT_EQ(gameData->smeltingInputCount->Value(), Held(ore));
        if (!c.disabled) {
            EXPECT_EQ(engine::AssetRegistry::Get().Find<game::IntVariable>("SmeltingOfflineCount")->Value(), c.made);
        }
        // A forge left alive would answer the next row's event as well, and the items would be
        // counted twice.
        world().Destroy(forge->gameObject());
        Step();
    }
}

TEST_F(ForgeTest, ItemsCompleteOneAFrameTakingInputAndFuelAsTheyFinish) {
    // With the skill an iron ingot takes 10 / 4 = 2.5 s and 2 coal. So 9 iron and 7 coal are
    // enough for three ingots, with iron running out first and 1 coal left over.
    Skill();
    Hold(iron, 9);
    Hold(coal, 7);
    Build();
    Open();
    forge->SelectNewInput(iron);
    ASSERT_TRUE(forge->startButton->interactable);
    engine::UIParticleSystem* flames = forge->flameScript->flameParticles.Get();
    engine::UIParticleSystem* flare = forge->flameScript->glowParticles.Get();
    ASSERT_TRUE(flames && flare);
    EXPECT_FALSE(flames->isPlaying());
    forge->startButton->Press();
    EXPECT_EQ(Held(iron), 9);  // nothing is taken at the start
    // Stops one frame, 1/64 s, short of the 2.5 s. The single Step further down must then be the
    // one that completes the item.
    StepSeconds(2.5f - 1.0f / 64);
    EXPECT_EQ(gameData->smeltingOutputCount->Value(), 0);
    EXPECT_GT(flames->particleCount(), 0) << "flames while it runs";
    EXPECT_EQ(flare->particleCount(), 0);
    Step();
    // 10 s an item at 4 times the speed, 2 coal with the skill.
    EXPECT_EQ(gameData->smeltingOutputCount->Value(), 1);
    Step();
    EXPECT_GT(flare->particleCount(), 0) << "a flare as the item is done";
    StepSeconds(0.3f);
    EXPECT_LT(forge->flameScript->fireFill->EffectiveColor().a, 0.8f) << "the fill burns off";
    // One ingot has been paid for by now: 3 of 9 iron and 2 of 7 coal.
    EXPECT_EQ(Held(iron), 6);
    EXPECT_EQ(Held(coal), 5);
    // A boost past two lengths still finishes one item a frame.
    forge->smeltTimer = 25;
    Step();
    EXPECT_EQ(gameData->smeltingOutputCount->Value(), 2);
    Step();
    EXPECT_EQ(gameData->smeltingOutputCount->Value(), 3);
    // Out of iron (0 left, 3 wanted): the forge stops, the partial item lost.
    EXPECT_FALSE(gameData->isSmelting->Value());
    EXPECT_FALSE(flames->isPlaying()) << "the fire goes out with the forge";
    // The rest of the 25 is discarded when the forge stops, so a later start would not begin with
    // a head start.
    EXPECT_EQ(forge->smeltTimer, 0);
    EXPECT_EQ(Held(iron), 0);
    EXPECT_EQ(Held(coal), 1);
    EXPECT_TRUE(forge->collectButton->interactable);
    // Moves all three waiting ingots into the inventory in one go and empties the output count.
    forge->CollectOutput();
    EXPECT_EQ(Held(ingot), 3);
    EXPECT_EQ(gameData->smeltingOutputCount->Value(), 0);
}

TEST_F(ForgeTest, BoostNeedsFuelBeyondTheItemsOwn) {
    // A boost burns as much coal as one item, and is offered when that leaves the current item's
    // share untouched or merely broken into: the coal held must exceed one item's fuel, not double
    // it. With the skill, 3 coal pass the test, but the boost takes 2 and the 1 left cannot feed
    // an item, so the forge stops. Without it, 2 coal leave 1, which is enough to run on.
    struct Case {
        bool skill;
        int coal;
        bool canBoost, runsOn;
    } cases[] = {
        {false, 1, false, true}, {false, 2, true, true}, {true, 2, false, true}, {true, 3, true, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "skill " << c.skill << ", coal " << c.coal);
        inventory->InventoryDictionary.clear();
        skills->skillStates = {{"efficientForger", false}};
        if (c.skill) Skill();
        Hold(ore, 10);
        Hold(coal, c.coal);
        // Some rows leave the forge running, and the next forge would otherwise start from that
        // saved state.
        gameData->isSmelting->SetValue(false);
        Build();
        Step(2);
        forge->SelectNewInput(ore);
        forge->StartSmelting();
        EXPECT_EQ(forge->CanBoost(), c.canBoost);
        EXPECT_EQ(forge->boostButton->interactable, c.canBoost);
        float before = forge->smeltTimer;
        // Called in the refused rows too; there the later runsOn check shows that the coal
        // reserved for the item was not spent.
        forge->TryBoost();
        if (c.canBoost) {
            EXPECT_FLOAT_EQ(forge->smeltTimer, before + (c.skill ? 4.0f : 1.0f));
            EXPECT_EQ(Held(coal), c.coal - (c.skill ? 2 : 1));
        }
        // The forge looks at its remaining fuel on the next frame, so the effect of the boost on
        // isSmelting shows after this step.
        Step();
        EXPECT_EQ(gameData->isSmelting->Value(), c.runsOn);
        world().Destroy(forge->gameObject());
        Step();
    }
}

TEST_F(ForgeTest, BadgesAndANewInputCollectsWaitingOutput) {
    Hold(ore, 4);
    Hold(iron, 3);  // exactly its smelting cost: no hint to switch
    Hold(coal, 2);
    // Five finished ingots are already waiting while ore is the saved input, so the collect and
    // start badges are both due.
    gameData->smeltingOutputCount->SetValue(5);
    gameData->smeltingInput->SetValue(ore->itemId);
    Build();
    Step(3);
    // The case did not write this count, so the 4 comes from the forge, which takes it from the
    // inventory when it starts up.
    EXPECT_EQ(gameData->smeltingInputCount->Value(), 4);
    EXPECT_TRUE(forge->CanSmelt());
    EXPECT_TRUE(forge->collectIndicator->IsActive());
    EXPECT_TRUE(forge->startIndicator->IsActive());
    EXPECT_FALSE(forge->inputIndicator->IsActive());
    // The badge for switching input needs more than one item's worth of both the other input and
    // the fuel. Iron at 4 exceeds its cost of 3 and coal at 2 exceeds 1, so it lights up; lowering
    // the coal to 1 turns it off again.
    Hold(iron, 4);
    Step();
    EXPECT_TRUE(forge->inputIndicator->IsActive());
    Hold(coal, 1);  // exactly one item's fuel
    Step();
    EXPECT_FALSE(forge->inputIndicator->IsActive());
    // The record keeps a count of waiting output but not which item it is, so the five ingots are
    // handed over before the input changes.
    forge->SelectNewInput(iron);
    EXPECT_EQ(Held(ingot), 5);
    EXPECT_EQ(gameData->smeltingOutputCount->Value(), 0);
    EXPECT_EQ(*gameData->smeltingInput->Value(), "iron");
    // The label reads as held over needed: 4 iron in the bag, 3 for one ingot.
    EXPECT_EQ(forge->inputItem->itemCountText->text, "4 / 3");
    Step();
    EXPECT_FALSE(forge->collectIndicator->IsActive());
}

TEST_F(ForgeTest, AnUnknownSavedInputLeavesTheForgeEmpty) {
    // Covers two ways a saved id can be unusable: no item has it, or the item exists but cannot be
    // smelted.
    for (const char* id : {"no_such_item", "coal"}) {
        SCOPED_TRACE(id);
        Hold(coal, 10);
        gameData->smeltingInput->SetValue(std::string(id));
        gameData->isSmelting->SetValue(true);
        gameData->smeltingInputCount->SetValue(10);
        gameData->lastSmeltedTime->SetValue(clock->Now().AddSeconds(-3600));
        // The log runs on through both rounds, so the count is taken just before Build. Build, the
        // catch-up and two frames together may add one warning, not one each.
        size_t warnings = log().Count(engine::LogLevel::Warning);
        Build();
        game::OfflineTracker::OnCalculateSmelt.Invoke(engine::TimeSpan::FromSeconds(3600));
        Step(2);
        EXPECT_EQ(log().Count(engine::LogLevel::Warning), warnings + 1) << log().Dump();
        EXPECT_FALSE(gameData->isSmelting->Value());
        // Coal is both the saved input and the fuel in the second round, so an unchanged 10 shows
        // that neither role consumed it.
        EXPECT_EQ(Held(coal), 10);
        EXPECT_EQ(forge->inputItem->itemCountText->text, "-");
        EXPECT_FALSE(forge->startButton->interactable);
        world().Destroy(forge->gameObject());
        Step();
    }
}

// The camp's load save stamps the last login before the tracker's first
// frame: the time away is still measured from the login as loaded.
TEST_F(ForgeTest, WelcomeBackShowsTheTimeAwayAndWhatWasMade) {
    Hold(ore, 10);
    Hold(coal, 100);
    SavedSmelting(ore, 95);
    // The login lies 7384 s back but the last finished item just 95 s. The two times are kept
    // apart on purpose: the popup's text comes from the first, the ingots from the second.
    // Measured from the login, the 10 ore would have given 5 ingots and not 3.
    gameData->lastLogin->SetValue(clock->Now().AddSeconds(-(2 * 3600 + 3 * 60 + 4)));
    Build(true);
    game::DataManager::OnSaveData.Invoke();  // the scene-load save
    // The save has already moved the login to the present, so the text checked below can be right
    // only if the tracker took the old value before its first frame.
    EXPECT_EQ(gameData->lastLogin->Value(), clock->Now());
    Step();
    ASSERT_TRUE(tracker->popup->IsDisplaying());
    EXPECT_TRUE(tracker->offlineTimerRoot->activeSelf());
    EXPECT_EQ(tracker->offlineTimeText->text, "You were away for 2h 3m 4s");
    EXPECT_TRUE(tracker->smeltingTab->activeSelf());
    EXPECT_EQ(tracker->smeltingOutputFrame->itemCountText->text, "3");
    EXPECT_FALSE(tracker->potionRoot->activeSelf());
    EXPECT_EQ(gameData->smeltingOutputCount->Value(), 3);
    // The catch-up moves the smelting time to the present, so the same 95 s cannot be credited a
    // second time.
    EXPECT_EQ(gameData->lastSmeltedTime->Value(), clock->Now());
}

TEST_F(ForgeTest, AFreshRecordShowsNoPopupAndRunsNoCatchUp) {
    Hold(ore, 10);
    Hold(coal, 100);
    SavedSmelting(ore, 95);
    // The smelting record alone would be worth 3 ingots. A login that was never set blocks both
    // the popup and the catch-up, so the ore stays at 10.
    Build(true);  // lastLogin is the minimum date
    Step(2);
    EXPECT_FALSE(tracker->popup->IsDisplaying());
    EXPECT_EQ(gameData->smeltingOutputCount->Value(), 0);
    EXPECT_EQ(Held(ore), 10);
}

TEST_F(ForgeTest, ExpiredPotionsAloneOpenThePopup) {
    auto* potion = engine::AssetRegistry::Get().Create<game::PotionSO>("RevivePotion");
    potion->type = game::PotionSO::PotionType::Pink;
    // The list is static and is filled before Build, ready for the tracker's first frame. The
    // tracker empties it after showing it, as the last check confirms, so the same potion is not
    // reported again.
    game::PotionTracker::expiredPotions = {potion};
    // A real but very recent login: it is not the minimum date of a fresh record, yet too short a
    // time for the timer line to appear. Nothing was smelting either, which leaves the potion as
    // the sole reason for the popup.
    gameData->lastLogin->SetValue(clock->Now().AddSeconds(-0.25));
    Build(true);
    Step();
    ASSERT_TRUE(tracker->popup->IsDisplaying());
    EXPECT_FALSE(tracker->offlineTimerRoot->activeSelf());  // not above half a second
    EXPECT_FALSE(tracker->smeltingTab->activeSelf());
    EXPECT_TRUE(tracker->potionRoot->activeSelf());
    EXPECT_TRUE(tracker->potionImages[game::PotionSO::PotionType::Pink]->activeSelf());
    EXPECT_FALSE(tracker->potionImages[game::PotionSO::PotionType::Time]->activeSelf());
    EXPECT_TRUE(game::PotionTracker::expiredPotions.empty());
}

}  // namespace
