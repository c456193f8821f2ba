/*
 * Runs a quest board of three cards over a small pool of enemy quests and checks which quest each
 * card holds and shows. Tests mark quests active first, then call Build, then step frames, because
 * the manager sorts out the active quests in its first frames. After that a claim or a new draw
 * goes through a card, while kills reach the quests through a static event and come back to the
 * cards by way of the board.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Enemy/Enemy.h"
#include "game/Quests/QuestManager.h"
#include "game/Quests/QuestPanel.h"
#include "game/Templates/QuestBoardTemplates.h"
#include "game/UI/AlertIndicator.h"
#include "game/UI/Popup.h"
#include "game/UI/RefreshPanel.h"
#include "game/UI/UIFactory.h"
#include "game/Variables/IntVariable.h"
#include "QuestFixture.h"

namespace {

using game::QuestPanel;
using game::QuestSO;

// Five quests in the pool, three cards, the tutorial watched.
class QuestBoardTest : public quest_test::QuestWorld {
protected:
    QuestBoardTest() {
        auto& r = engine::AssetRegistry::Get();
        watched = r.Create<game::BoolVariable>("Watched");
        watched->value = true;
        total = r.Create<game::IntVariable>("TotalQuests");
        // Each quest offers targets 5 and 1500, so one pool covers both a plain count and one
        // shortened to thousands.
        for (int i = 0; i < 5; ++i) pool.push_back(Quest<game::EnemyQuest>("Q" + std::to_string(i), {Target(slime, {5, 1500})}));
        canvas = game::UIFactory::ScreenCanvas("Canvas", 0);
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        // The event is static and outlives a test, so subscribers left by an earlier one are
        // cleared here.
        QuestPanel::OnQuestCompletedStatic.Clear();
    }
    // Kept out of the constructor so that a test can change the pool and the watched flag before
    // the board sees them.
    void Build() {
        board = game::QuestBoardTemplates::BuildQuestBoard(canvas->transform(), pool, 3, watched, total, coin);
        for (auto& c : board->questsPanels) cards.push_back(c.Get());
    }
    void Active(int i, int order, int progress = 0) {
        pool[static_cast<size_t>(i)]->active = true;
        pool[static_cast<size_t>(i)]->order = order;
        pool[static_cast<size_t>(i)]->progress = progress;
        // An hour ahead of the test clock, so that the refresh of this quest is not yet due when
        // the board starts.
        pool[static_cast<size_t>(i)]->refreshTarget->SetValue(clock->Now().AddSeconds(3600));
    }
    int ActiveCount() {
        int n = 0;
        for (auto* q : pool) n += q->active;
        return n;
    }

    game::BoolVariable* watched = nullptr;
    game::IntVariable* total = nullptr;
    std::vector<QuestSO*> pool;
    engine::Canvas* canvas = nullptr;
    game::QuestManager* board = nullptr;
    std::vector<QuestPanel*> cards;
};

TEST_F(QuestBoardTest, ActiveQuestsFillTheCardsInSlotOrder) {
    // The orders 5, 2 and 9 have gaps and are out of sequence. Sorted they give pool entries 1, 3
    // and 4, which are then renumbered 0, 1 and 2 to match their cards.
    Active(3, 5);
    Active(1, 2);
    Active(4, 9);
    Build();
    Step(4);
    EXPECT_EQ(cards[0]->quest, pool[1]);
    EXPECT_EQ(cards[1]->quest, pool[3]);
    EXPECT_EQ(cards[2]->quest, pool[4]);
    EXPECT_EQ(pool[1]->order, 0);
    EXPECT_EQ(pool[3]->order, 1);
    EXPECT_EQ(pool[4]->order, 2);
    EXPECT_EQ(ActiveCount(), 3);
}

TEST_F(QuestBoardTest, TooManyActiveQuestsResetTheBoard) {
    for (int i = 0; i < 4; ++i) Active(i, i);
    Build();
    Step(1);
    Step(1);  // the manager's first frame: refresh finds four
    EXPECT_TRUE(log().Contains("Too many active quests, resetting all quests."));
    Step(3);
    EXPECT_EQ(ActiveCount(), 3);
    // A set drops repeats, so it reaches size 3 only if the cards hold three different quests.
    std::set<QuestSO*> shown;
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(cards[i]->quest, nullptr);
        EXPECT_TRUE(cards[i]->quest->active);
        EXPECT_EQ(cards[i]->quest->order, i);
        shown.insert(cards[i]->quest);
    }
    EXPECT_EQ(shown.size(), 3u);  // no card took its neighbour's quest
}

TEST_F(QuestBoardTest, AnEmptyCardGetsAQuestAfterItsRefresh) {
    watched->value = false;  // the tutorial not watched: the board is drawn anew
    Active(0, 0);
    Build();
    Step(6);
    EXPECT_EQ(ActiveCount(), 3);
    for (int i = 0; i < 3; ++i) ASSERT_NE(cards[i]->quest, nullptr);
    // Each card's timer moved one period on.
    EXPECT_EQ(pool[0]->refreshTarget->Value() - clock->Now(), cards[0]->refresh->Period());
}

TEST_F(QuestBoardTest, ClaimingPaysOnceAndDrawsAFreshQuestAtOnce) {
    // Progress 5 meets the first variant's target of 5, so card 0 can be claimed. Card 1 is moved
    // to the 1500 variant below: 1200 / 1500 = 0.8 on its slider, with the claim text at half
    // alpha and the button off.
    Active(0, 0, 5);
    Active(1, 1, 1200);
    Active(2, 2);
    pool[1]->currentVariantIndex = 1;
    pool[2]->questSelection[0].questVariants[0].extraItem = ingot;  // shown, not granted
    Build();
    Step(4);
    EXPECT_EQ(cards[1]->progressText->text, "1.2K/1.5K");
    EXPECT_FLOAT_EQ(cards[1]->progressSlider->value(), 0.8f);
    EXPECT_FLOAT_EQ(cards[1]->claimText->color.a, 0.5f);
    EXPECT_FALSE(cards[1]->claimButton->interactable);
    // The extra icon is hidden by scaling it to 0 and shown at 1.25. Naming an item is enough to
    // show it, even though this variant's reward flag is false.
    EXPECT_FLOAT_EQ(cards[2]->extraIcon->transform()->localScale.x, 1.25f);
    EXPECT_FLOAT_EQ(cards[0]->extraIcon->transform()->localScale.x, 0.0f);
    ASSERT_TRUE(cards[0]->claimButton->interactable);
    EXPECT_TRUE(cards[0]->indicator->IsActive());
    board->GetComponent<game::Popup>()->Display();
    StepSeconds(0.6f);
    // The purse is emptied so that the 50 checked below is the claim alone: target 5 pays 10 coins
    // a count, with luck at 1.
    coins->value = 0;
    int claimed = 0;
    auto s = QuestPanel::OnQuestCompletedStatic.Subscribe([&] { ++claimed; });
    cards[0]->claimButton->Press();
    cards[0]->claimButton->Press();  // the fresh quest is not done: nothing more
    EXPECT_EQ(coins->value, 50);
    EXPECT_EQ(claimed, 1);
    EXPECT_EQ(total->Value(), 1);
    // The new quest may be any that the other two cards do not hold. Getting pool entry 0 back is
    // not ruled out, so the test looks at its cleared progress and flags instead.
    ASSERT_NE(cards[0]->quest, nullptr);
    EXPECT_TRUE(cards[0]->quest->active);
    EXPECT_FALSE(cards[0]->quest->completed);
    EXPECT_EQ(cards[0]->quest->progress, 0);
    EXPECT_NE(cards[0]->quest, pool[1]);
    EXPECT_NE(cards[0]->quest, pool[2]);
    EXPECT_EQ(ActiveCount(), 3);
    EXPECT_FALSE(cards[0]->indicator->IsActive());
    // Progress on the new quest reaches the card through the board, redrawn
    // once at the frame's end however many counts came in.
    cards[0]->quest->progress = cards[0]->quest->Target() - 1;
    // Writing the progress field raises no event, so this kill supplies both the last count and
    // the signal to redraw. The button stays off until the frame is stepped.
    game::Enemy::OnEnemyKilledStatic.Invoke(slime);
    EXPECT_FALSE(cards[0]->claimButton->interactable);
    Step();
    EXPECT_TRUE(cards[0]->claimButton->interactable);
}

TEST_F(QuestBoardTest, AFullPoolLeavesTheAskingCardEmpty) {
    // Cut before Build, so there are as many quests as cards and no spare to draw.
    pool.resize(3);
    for (int i = 0; i < 3; ++i) Active(i, i);
    Build();
    Step(4);
    pool[0]->order = 1;  // held by another card now: card 0 must not free it
    cards[0]->quest = pool[0];
    pool[3 - 1]->active = true;
    // The card frees its old quest only if that quest's order still matches the card's slot. Here
    // the order is 1 and the slot 0, so the quest stays active, the draw finds nothing free, and
    // the card is left with null.
    cards[0]->NewQuestInstant();
    EXPECT_TRUE(pool[0]->active);
    EXPECT_EQ(cards[0]->quest, nullptr);
    EXPECT_TRUE(log().Contains("No free quest for quest card 0"));
}

}  // namespace
