/*
 * Tests quests on their own, without a board: static game events raise their progress, NewQuest
 * draws an entry and a variant, and CompleteQuest pays the reward. A quest counts events from the
 * moment it is created, active or not, until OnEnd stops it, so most tests here never activate one
 * by hand.
 */
#include <gtest/gtest.h>

#include "engine/assets/ContentErrors.h"
#include "engine/scene/DeferAwakeScope.h"
#include "engine/text/Localization.h"
#include "game/Camp/Blacksmith/BlacksmithSmelting.h"
#include "game/Enemy/Enemy.h"
#include "game/Events/NotificationGameEvent.h"
#include "game/Events/NotificationGameEventListener.h"
#include "game/UI/NotificationData.h"
#include "QuestFixture.h"

namespace {

using game::QuestSO;

class QuestTest : public quest_test::QuestWorld {};

TEST_F(QuestTest, ProgressStopsAtTheTargetAndNotifiesOnceWhileActive) {
    auto* q = Quest<game::EnemyQuest>("Kill", {Target(slime, {5})});
    auto* channel = engine::AssetRegistry::Get().Create<game::NotificationGameEvent>("Notes");
    q->notificationEvent = channel;
    int notes = 0, changes = 0;
    {
        // Event and Response are filled in while the scope is open, so the listener is complete by
        // the time it wakes.
        engine::DeferAwakeScope defer;
        auto* listener = engine::GameObject::Create("Listener")->AddComponent<game::NotificationGameEventListener>();
        listener->Event = channel;
        listener->Response = [&](std::shared_ptr<game::NotificationData>) { ++notes; };
    }
    Step();
    auto c = QuestSO::OnQuestProgressChanged.Subscribe([&] { ++changes; });
    q->active = true;
    // One short of the target of 5. The first slime reaches it, raising one change and one note;
    // the second is past the target and raises neither.
    q->progress = 4;
    game::Enemy::OnEnemyKilledStatic.Invoke(skeleton);  // another kind counts nothing
    game::Enemy::OnEnemyKilledStatic.Invoke(slime);
    game::Enemy::OnEnemyKilledStatic.Invoke(slime);
    EXPECT_EQ(q->progress, 5);
    EXPECT_EQ(notes, 1);
    EXPECT_EQ(changes, 1);
    // Inactive quests count too, but never notify.
    q->active = false;
    q->progress = 4;
    game::Enemy::OnEnemyKilledStatic.Invoke(slime);
    EXPECT_EQ(q->progress, 5);
    EXPECT_EQ(notes, 1);
    // After OnEnd the quest no longer listens, so the kill below leaves its progress at 0.
    q->OnEnd();
    q->progress = 0;
    game::Enemy::OnEnemyKilledStatic.Invoke(slime);
    EXPECT_EQ(q->progress, 0);
}

TEST_F(QuestTest, RewardsScaleWithLuckAndTruncate) {
    struct Case {
        float luck;
        int coins, extra;
        bool extraReward;
        int coinsAfter, itemsAfter;
    } cases[] = {
        {1.35f, 100, 10, true, 135, 13},
        {1.999f, 1, 1, true, 1, 1},
        {1.0f, 50, 5, false, 50, 0},  // the item is named but not granted
    };
    // Fractions are cut off, not rounded: 10 items at luck 1.35 make 13.5 and pay 13, and 1 coin
    // at 1.999 still pays 1.
    for (auto& c : cases) {
        SCOPED_TRACE(c.luck);
        luck->statValues = {c.luck};
        coins->value = 0;
        // The cases share one purse and one inventory, so both are emptied to keep earlier rewards
        // out of the counts.
        inventory->InventoryDictionary.clear();
        game::LevelManager::CoinsCollected = 7;
        auto* q = Quest<game::SmeltQuest>("Smelt" + std::to_string(c.coins), {Target(ingot, {1})});
        // Replaces the variant that Target built, to set the extra item and its flag. The values
        // are target, coins, whether the extra is granted, the item, and its amount.
        q->questSelection[0].questVariants[0] = {1, c.coins, c.extraReward, ingot, c.extra};
        EXPECT_EQ(q->GetCoinReward(), c.coinsAfter);
        q->CompleteQuest({100, 100, 0});
        EXPECT_EQ(coins->value, c.coinsAfter);
        EXPECT_EQ(inventory->CountOf("ingot"), c.itemsAfter);
        EXPECT_TRUE(q->completed);
        EXPECT_EQ(game::LevelManager::CoinsCollected, 7);  // the run's tally stays the run's
    }
}

TEST_F(QuestTest, DrawsSkipClosedCavesAndFallBackToTheFirstValidEntry) {
    // Two weighted entries in a closed cave, the open one never drawn.
    auto* q = Quest<game::EnemyQuest>("Kill", {Target(skeleton, {5}), Target(skeleton, {6}), Target(slime, {3}, 0)});
    // The two skeleton entries hold all the weight, and their cave is closed, so each of the 100
    // tries fails. The fallback then scans for the first entry that is open, whatever its weight,
    // and finds the slime at index 2.
    q->NewQuest();
    EXPECT_EQ(q->currentQuestIndex, 2);
    EXPECT_EQ(random().CallCount(engine::RandomCall::Kind::RangeInt), 101u);  // 100 target draws, 1 variant
    EXPECT_TRUE(q->active);
    EXPECT_EQ(q->progress, 0);
    // Open the cave: the first draw is taken, and the first entry naming
    // the drawn target is used.
    gameData->unlockedCaves[1]->value = true;
    random().ClearCalls();
    // With weights of 100 and 100, a draw of 150 lands in the second skeleton entry. The entry is
    // then looked up by its target, and since both name the skeleton, index 0 is chosen. The 0
    // picks the variant.
    random().PushInts({150, 0});
    q->NewQuest();
    EXPECT_EQ(q->currentQuestIndex, 0);
    EXPECT_EQ(random().CallCount(engine::RandomCall::Kind::RangeInt), 2u);
    // Nothing valid at all: entry 0.
    auto* none = Quest<game::EnemyQuest>("None", {Target(skeleton, {5})});
    // Closed again, so the only entry of this quest is not valid and the draw still has to end
    // with a usable index.
    gameData->unlockedCaves[1]->value = false;
    none->NewQuest();
    EXPECT_EQ(none->currentQuestIndex, 0);
}

TEST_F(QuestTest, DescriptionsNameTheTarget) {
    engine::Localization::Get().AddString("en", "camp", "smelt", "Smelt {0} {1}");
    engine::Localization::Get().AddString("en", "camp", "kill", "Defeat {0} {1}");
    auto* smelt = Quest<game::SmeltQuest>("Smelt", {Target(ingot, {1, 2})});
    smelt->questDesc = "smelt";
    auto* kill = Quest<game::EnemyQuest>("Kill", {Target(slime, {1})});
    kill->questDesc = "kill";
    // The first smelt variant asks for 1 and uses the item's singular name, the second asks for 2
    // and uses the plural. Enemy quests use the plural even for 1.
    smelt->currentVariantIndex = 0;
    EXPECT_EQ(smelt->GetDesc(), "Smelt 1 Ingot");
    smelt->currentVariantIndex = 1;
    EXPECT_EQ(smelt->GetDesc(), "Smelt 2 Ingots");
    EXPECT_EQ(kill->GetDesc(), "Defeat 1 Slimes");
    // The quest has a single entry, so index 3 is out of range. GetVariant answers with null and a
    // log line instead of reading past the end.
    smelt->currentQuestIndex = 3;
    EXPECT_EQ(smelt->GetVariant(), nullptr);
    EXPECT_TRUE(log().Contains("Invalid quest index"));
}

TEST_F(QuestTest, EachKindCountsItsOwnEvents) {
    auto* floors = Quest<game::FloorQuest>("Floors", {Target(nullptr, {3})});
    auto* smelt = Quest<game::SmeltQuest>("Smelt", {Target(ingot, {5})});
    game::LevelManager::OnCompleteFloorStatic.Invoke();
    game::BlacksmithSmelting::OnItemSmeltedStatic.Invoke(ingot, 1);
    // Smelting adds the batch size, not one per event: 1 + 2 = 3. The coin item after it is not
    // the target and adds nothing.
    game::BlacksmithSmelting::OnItemSmeltedStatic.Invoke(ingot, 2);
    game::BlacksmithSmelting::OnItemSmeltedStatic.Invoke(coin->coinItem, 1);
    EXPECT_EQ(floors->progress, 1);
    EXPECT_EQ(smelt->progress, 3);
    // A camp start's batch counts whole, up to the target.
    game::BlacksmithSmelting::OnItemSmeltedStatic.Invoke(ingot, 1000);
    EXPECT_EQ(smelt->progress, 5);
}

TEST_F(QuestTest, ContentRefusesTargetsBelowOne) {
    // Only the 0 breaks the rule; the 2 beside it is valid, hence exactly one error.
    auto* q = Quest<game::FloorQuest>("Floors", {Target(nullptr, {0, 2})});
    engine::ContentErrors errors;
    q->Validate(errors);
    EXPECT_EQ(errors.Count(), 1u);
}

}  // namespace
