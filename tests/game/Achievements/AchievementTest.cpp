/*
 * Drives the achievement manager and its kinds of trigger with small hand-made assets and a
 * scripted game service. A test creates triggers, lists achievements in the database and calls
 * Start, which wires the manager. It then changes a counter, raises an event or fires a trigger.
 * The results are read in three places: the unlocked state in the database, the notifications and
 * static events recorded by the fixture, and the progress the service received. Achievements have
 * to be added before Start, because the triggers are connected during the wiring.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/services/GameServices.h"
#include "game/Achievements/AchievementAchievementTrigger.h"
#include "game/Achievements/AchievementDatabase.h"
#include "game/Achievements/AchievementManager.h"
#include "game/Achievements/AchievementSO.h"
#include "game/Achievements/CountAchievementTrigger.h"
#include "game/Achievements/ItemAchievementTrigger.h"
#include "game/Achievements/ItemCountAchievementTrigger.h"
#include "game/Achievements/ManualAchievementTrigger.h"
#include "game/Achievements/MultiCountAchievementTrigger.h"
#include "game/Achievements/PotionAchievementTrigger.h"
#include "game/Camp/WitchHut/PotionUnlockPanel.h"
#include "game/Events/NotificationGameEvent.h"
#include "game/Events/TypedGameEventListener.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Managers/LootManager.h"
#include "game/UI/NotificationData.h"
#include "game/Unlockables/PotionSO.h"
#include "game/Variables/IntVariable.h"
#include "support/TestWorld.h"

using namespace game;
namespace services = engine::services;

namespace {

// A registry built by the case, a manager on a plain object, a scripted
// game service and a recorder of the unlock notifications.
class AchievementTest : public testing_support::TestWorld {
protected:
    // The scripted service is installed before a manager exists, so the manager meets it from its
    // first frame. The subscription is also in place early enough to count unlocks that happen
    // during the wiring.
    void SetUp() override {
        svc = std::make_shared<services::ScriptedServices>();
        services::Services::SetProvider(svc);
        db = Reg().Create<AchievementDatabase>("Db");
        notify = Reg().Create<NotificationGameEvent>("Notify");
        unlocks = AchievementManager::OnAchievementUnlockedStatic.Subscribe([this] { ++statics; });
    }
    // The provider is global, so it is reset to keep this test's service from reaching the next
    // one.
    void TearDown() override { services::Services::Reset(); }
    engine::AssetRegistry& Reg() { return engine::AssetRegistry::Get(); }
    // The id used for reports is the plain id with a prefix, which Reported adds again when it
    // looks up progress. No state is written here.
    AchievementSO* Add(const std::string& id, AchievementTrigger* trigger = nullptr, bool secret = false) {
        auto* a = Reg().Create<AchievementSO>("Achievement " + id);
        a->id = id;
        a->androidID = "android_" + id;
        a->isSecret = secret;
        a->trigger = trigger;
        db->achievements.push_back(a);
        return a;
    }
    template <class T>
    T* Trigger(const std::string& name) {
        return Reg().Create<T>(name);
    }
    // The starting value is set before the manager exists, which lets a test begin with a
    // condition already met.
    IntVariable* Counter(const std::string& name, int value = 0) {
        auto* v = Reg().Create<IntVariable>(name);
        v->SetValue(value);
        return v;
    }
    // Starts the manager (its wiring runs before its first frame).
    AchievementManager* Start() {
        auto* go = engine::GameObject::Create("Managers");
        // Adding a component would otherwise wake it at once, before its database and event are
        // assigned. Waking is held back until both components are filled in.
        world().BeginDeferAwake();
        manager = go->AddComponent<AchievementManager>();
        manager->database = db;
        manager->onAchievementUnlocked = notify;
        auto* l = go->AddComponent<TypedGameEventListener<std::shared_ptr<NotificationData>>>();
        l->Event = notify;
        // Stores a copy of the notification, so later checks do not depend on the shared object.
        l->Response = [this](std::shared_ptr<NotificationData> d) { notes.push_back(*d); };
        world().EndDeferAwake();
        Step();
        return manager;
    }
    // An id without a state gets a default one inserted by the lookup and reads as locked.
    bool Unlocked(const std::string& id) { return db->achievementStates[id].unlocked; }
    // Returns -1 when the service holds no progress for the achievement, which keeps that case
    // apart from a reported 0.
    double Reported(const std::string& id) {
        auto it = svc->achievementProgress.find("android_" + id);
        return it == svc->achievementProgress.end() ? -1 : it->second;
    }

    std::shared_ptr<services::ScriptedServices> svc;
    AchievementDatabase* db = nullptr;
    NotificationGameEvent* notify = nullptr;
    AchievementManager* manager = nullptr;
    std::vector<NotificationData> notes;
    int statics = 0;
    // The callback captures the fixture and writes to statics. Being declared last, the
    // subscription is destroyed before that counter.
    engine::Subscription unlocks;
};

TEST_F(AchievementTest, AnAchievementUnlocksOnceWithItsNotificationAndReport) {
    svc->ForceSignedIn(true);
    auto* manual = Trigger<ManualAchievementTrigger>("Manual");
    auto* secret = Trigger<ManualAchievementTrigger>("Secret");
    // Nobody listens to the trigger yet, so this firing is lost and not remembered: the
    // achievement is still locked after Start.
    manual->Trigger();  // before the wiring: nothing
    Add("plain", manual);
    Add("hidden", secret, true);
    Start();
    EXPECT_FALSE(Unlocked("plain"));
    manual->Trigger();
    // The second firing must add no notification, event or report, which the counts of one below
    // confirm.
    manual->Trigger();
    EXPECT_TRUE(Unlocked("plain"));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_FALSE(notes[0].isSpecial);
    EXPECT_EQ(statics, 1);
    EXPECT_EQ(svc->CallCount("ReportAchievementProgress"), 1);
    EXPECT_EQ(Reported("plain"), 100);
    secret->Trigger();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_TRUE(notes[1].isSpecial) << "a secret's notification is special";
}

TEST_F(AchievementTest, AConditionMetAtStartUnlocksDuringTheWiring) {
    auto* count = Trigger<CountAchievementTrigger>("Count");
    // The counter stands at 12 against a target of 10 and does not change again, so the unlock
    // must come from a check made while wiring.
    count->countVariable = Counter("Floors", 12);
    count->target = 10;
    Add("floors", count);
    Start();
    EXPECT_TRUE(Unlocked("floors"));
    EXPECT_EQ(statics, 1);
}

TEST_F(AchievementTest, AFailedReportLosesNothingAndASignInLaterReportsAgain) {
    svc->ForceSignedIn(true);
    // One scripted failure is used up by the first report, so the one sent after the later sign-in
    // can succeed.
    svc->reportFailures = {"service down"};
    auto* manual = Trigger<ManualAchievementTrigger>("Manual");
    Add("first", manual);
    Start();
    manual->Trigger();
    Step();
    EXPECT_TRUE(Unlocked("first")) << "kept locally whatever the report does";
    // The failed report left no progress at the service, although the unlock itself was kept.
    EXPECT_EQ(Reported("first"), -1);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "Achievement android_first was not reported"));
    // Signed out, then in again: the unlocked one goes out at 100.
    svc->ForceSignedIn(false);
    // A frame passes while signed out, so the sign-in that follows is a change from the state
    // before it.
    Step();
    svc->ForceSignedIn(true);
    Step(2);
    EXPECT_EQ(Reported("first"), 100);
}

TEST_F(AchievementTest, ProgressIsClampedAndCountsReportTheirShare) {
    svc->ForceSignedIn(true);
    Start();
    // Values outside 0 to 100 are pulled to the nearer end: -5 becomes 0 and 150 becomes 100. The
    // ids go to the service as given, so the checks read its map directly instead of using
    // Reported.
    manager->UpdateAndroidStat("low", -5);
    manager->UpdateAndroidStat("high", 150);
    Step();
    EXPECT_EQ(svc->achievementProgress["low"], 0);
    EXPECT_EQ(svc->achievementProgress["high"], 100);
}

TEST_F(AchievementTest, ACountUnlocksAtItsTargetEvenWhenTheValueDoesNotChange) {
    svc->ForceSignedIn(true);
    auto* counter = Counter("Kills");
    auto* count = Trigger<CountAchievementTrigger>("Count");
    count->countVariable = counter;
    count->target = 10;
    Add("kills", count);
    Start();
    struct Case {
        int value;
        float progress;
        bool unlocked;
    };
    // The cases run in order on one manager. 9 of 10 gives 0.9 and stays locked, 10 unlocks, and
    // 11 keeps the progress capped at 1 without a second unlock.
    for (Case c : {Case{9, 0.9f, false}, Case{10, 1, true}, Case{11, 1, true}}) {
        SCOPED_TRACE(c.value);
        counter->SetValue(c.value);
        Step();
        EXPECT_FLOAT_EQ(count->GetProgress(), c.progress);
        EXPECT_EQ(Unlocked("kills"), c.unlocked);
    }
    // Compared with a tolerance because the percentage comes from a floating-point share.
    EXPECT_NEAR(Reported("kills"), 100, 1e-4);
    EXPECT_EQ(statics, 1);
}

TEST_F(AchievementTest, ManyCountersUnlockOnlyWhenEveryOneHasReachedTheTarget) {
    auto* a = Counter("A"), *b = Counter("B");
    auto* multi = Trigger<MultiCountAchievementTrigger>("Multi");
    multi->countVariable = {a, b};
    multi->target = 5;
    Add("both", multi);
    Start();
    a->SetValue(7);
    EXPECT_FALSE(Unlocked("both"));
    // The first counter is past its target and the second is at 0, which gives one half. The
    // surplus is cut off: averaging 7/5 and 0/5 uncapped would give 0.7.
    EXPECT_FLOAT_EQ(multi->GetProgress(), 0.5f);
    // The unlock happens inside this call, as no frame is stepped before the check.
    b->SetValue(5);
    EXPECT_TRUE(Unlocked("both"));
}

TEST_F(AchievementTest, AnItemUnlocksOnlyForAnAddOfThatItem) {
    auto* bag = Reg().Create<Inventory>("Bag");
    auto* gem = Reg().Create<ItemScriptableObject>("Gem");
    gem->itemId = "gem";
    auto* rock = Reg().Create<ItemScriptableObject>("Rock");
    rock->itemId = "rock";
    auto* item = Trigger<ItemAchievementTrigger>("Item");
    item->item = gem;
    item->inventory = bag;
    Add("gem", item);
    Start();
    // The event is raised by hand with an amount of 0, then with another item, then with no item.
    // None of these may unlock, and the null item must be tolerated.
    bag->OnAddItem.Invoke(gem, 0);
    bag->OnAddItem.Invoke(rock, 1);
    bag->OnAddItem.Invoke(nullptr, 1);
    EXPECT_FALSE(Unlocked("gem"));
    bag->OnAddItem.Invoke(gem, 1);
    EXPECT_TRUE(Unlocked("gem"));
}

TEST_F(AchievementTest, HalfOfEveryItemHeldUnlocksOneCheckAfterABurst) {
    auto* bag = Reg().Create<Inventory>("Bag");
    // The item list is static and shared by the whole program, so the test starts it from empty.
    LootManager::allItems.clear();
    std::vector<std::unique_ptr<ItemScriptableObject>> items;
    for (int i = 0; i < 40; ++i) {
        // The items are owned here while the static list holds bare pointers to them, so the list
        // has to be cleared before this vector goes away.
        items.push_back(std::make_unique<ItemScriptableObject>());
        LootManager::allItems.push_back(items.back().get());
    }
    auto* many = Trigger<ItemCountAchievementTrigger>("Many");
    // Half of 40 items makes 20 the number to reach. Holding 10 is therefore a progress of 0.5,
    // and holding 20 is 1.
    many->target = 0.5f;
    many->inventory = bag;
    Add("half", many);
    Start();
    // The items were given no ids and the keys are made up, so what counts is the number of
    // entries in the bag.
    for (int i = 0; i < 10; ++i) bag->InventoryDictionary["i" + std::to_string(i)] = {};
    bag->OnUpdateInventory.Invoke();
    StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(many->GetProgress(), 0.5f);
    EXPECT_FALSE(Unlocked("half"));
    for (int i = 10; i < 20; ++i) {
        bag->InventoryDictionary["i" + std::to_string(i)] = {};
        // Ten updates arrive without any game time passing. The check they ask for runs later, so
        // the achievement is still locked right after the loop.
        bag->OnUpdateInventory.Invoke();
    }
    EXPECT_FALSE(Unlocked("half")) << "not before the check's delay";
    StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(many->GetProgress(), 1);
    EXPECT_TRUE(Unlocked("half"));
    LootManager::allItems.clear();
}

TEST_F(AchievementTest, PotionsCountOnceTheBrewedTimeIsCredited) {
    auto* time = Reg().Create<PotionSO>("Time"), *luck = Reg().Create<PotionSO>("Luck");
    auto* potions = Trigger<PotionAchievementTrigger>("Potions");
    potions->potions = {time, luck};
    Add("potions", potions);
    Start();
    // One of the two potions has time left and the other has none, so the brew event must not
    // unlock.
    time->TimeRemaining = 300;
    PotionUnlockPanel::OnBrewPotionStatic.Invoke();
    Step(2);
    EXPECT_FALSE(Unlocked("potions")) << "one has run out";
    // Announced before its time is added: counted a frame later.
    PotionUnlockPanel::OnBrewPotionStatic.Invoke();
    // The time is added after the event on purpose. A check made during the event itself would
    // still see this potion as run out.
    luck->TimeRemaining = 300;
    Step(2);
    EXPECT_TRUE(Unlocked("potions"));
}

TEST_F(AchievementTest, AnAchievementCountWithNothingElseToCountIsNoProgress) {
    auto* lone = Trigger<AchievementAchievementTrigger>("Lone");
    lone->achievementDatabase = db;
    // A target of 1 means all the other achievements. This one does not count itself, so alone in
    // the list it has 0 of 0, which must give a progress of 0 rather than a completed set.
    lone->target = 1;
    Add("all", lone);
    Start();
    EXPECT_FALSE(Unlocked("all")) << "alone in the list: nothing to count";
    EXPECT_EQ(lone->GetProgress(), 0);
}

TEST_F(AchievementTest, TheAchievementCountUnlocksWhenEveryOtherOneIs) {
    auto* other1 = Trigger<ManualAchievementTrigger>("One"), *other2 = Trigger<ManualAchievementTrigger>("Two");
    Add("one", other1);
    Add("two", other2);
    auto* all = Trigger<AchievementAchievementTrigger>("All");
    all->achievementDatabase = db;
    all->target = 1;
    Add("every", all);
    Start();
    // Three achievements are listed, but the one doing the counting is left out of the total.
    EXPECT_EQ(all->TotalAchievementCount(), 2);
    other1->Trigger();
    EXPECT_FALSE(Unlocked("every"));
    // This unlock makes 2 of 2, and the counting achievement follows within the same call, with no
    // frame stepped.
    other2->Trigger();
    EXPECT_TRUE(Unlocked("every"));
}

TEST_F(AchievementTest, TheCompletedCountTakesOnlyListedAchievements) {
    EXPECT_EQ(db->GetCompletedAchievementCount(), 0) << "no achievements: 0 of 0";
    Add("listed");
    db->achievementStates["listed"] = AchievementState(true, false);
    // This state is unlocked but belongs to no listed achievement, as could be left behind by a
    // removed one. Counting the states would give 2, while counting along the list gives 1.
    db->achievementStates["gone"] = AchievementState(true, true);
    EXPECT_EQ(db->GetCompletedAchievementCount(), 1);
}

}  // namespace
