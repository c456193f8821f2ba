/*
 * Loads the real camp scene and checks which dialogue its triggers show for a given save state. A
 * test sets flags, counts and wallet through Data, Story and Bag, calls Enter to load the scene,
 * and compares Showing with the expected asset name. ReadToTheEnd then clicks through the
 * dialogue, so that the flags set at its end can be checked. Whatever the camp looks at while
 * starting has to be set before Enter.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/AssetRegistry.h"
#include "game/Dialogue/DialogueDisplayer.h"
#include "game/Dialogue/DialogueSO.h"
#include "game/Dialogue/DialogueTriggers.h"
#include "game/Dialogue/StartTutorial.h"
#include "game/Loot/Coin.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Saving/GameData.h"
#include "game/UI/UpgradeAnimation.h"
#include "game/Unlockables/UnlockableSO.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/IntVariable.h"
#include "../Scenes/FlowFixture.h"

namespace {

// The shipped camp on a new game: its tutorial and story triggers as the
// scene wires them.
class StoryTriggersTest : public flow_test::FlowFixture {
protected:
    // Looks the objects up again after every load, because the pointers from an earlier visit
    // belong to a scene that has been replaced.
    void Enter() {
        world().LoadSceneNow(game::CampSceneName);
        Step(2);
        tutorial = world().FindObjectOfType<game::StartTutorial>();
        triggers = world().FindObjectOfType<game::DialogueTriggers>();
        displayer = world().FindObjectOfType<game::DialogueDisplayer>(true);
        ASSERT_TRUE(tutorial && triggers && displayer);
    }
    template <class T>
    T* A(const std::string& name) {
        return engine::AssetRegistry::Get().Find<T>(name);
    }
    // This and the accessors below dereference the lookup directly, so the content has to hold
    // assets with exactly these names.
    game::GameData& Data() { return *A<game::GameData>("GameData"); }
    game::StoryStates& Story() { return Data().storyStates; }
    game::Inventory& Bag() { return *A<game::Inventory>("PlayerInventory"); }
    // Accepts every line of the shown dialogue.
    void ReadToTheEnd() {
        // The limit stops a dialogue that never ends from hanging the test. A line takes up to two
        // clicks, one to complete it and one to move on, so 20 rounds are enough for ten lines.
        for (int i = 0; i < 20 && displayer->active; ++i) {
            displayer->ClickNext();
            Step();
        }
        // Lets the input come back after the end, so that the next dialogue starts from an
        // unlocked state.
        StepSeconds(0.35f);
    }
    // Gives an empty string when nothing is on display, which is why the cases use "" to expect
    // silence.
    std::string Showing() { return displayer->active && displayer->currentDialogue ? displayer->currentDialogue->name : ""; }

    game::StartTutorial* tutorial = nullptr;
    game::DialogueTriggers* triggers = nullptr;
    game::DialogueDisplayer* displayer = nullptr;
};

// The cave is unlocked beforehand so that finding it locked proves the intro did it. The intro
// comes on a delay: nothing after 0.2 s, on display by 0.3 s.
TEST_F(StoryTriggersTest, ANewGamesFirstVisitPlaysTheIntroLocksTheCaveAndPaysForTheKeyExactly) {
    Data().unlockedCaves[0]->SetValue(true);
    Enter();
    auto* coin = A<game::Coin>("Coin");
    int before = coin->CoinCount();
    StepSeconds(0.2f);
    EXPECT_EQ(Showing(), "");
    StepSeconds(0.1f);
    EXPECT_EQ(Showing(), "Dialogue TutorialIntro");
    EXPECT_FALSE(Data().unlockedCaves[0]->value);
    ReadToTheEnd();
    EXPECT_TRUE(Story().hasSeenTutorial->value);
    // The key's 25 coins plus five copper ore at the buy price of 2.
    EXPECT_EQ(coin->CoinCount() - before, 35);
    EXPECT_FALSE(Data().SaveGame()) << "no save while the tutorial is under way";
}

// With none held there is nothing to take and the count stays 0; with two held one goes and one is
// left. The empty case must also pass without an error in the log, so the trigger has to look
// before it removes.
TEST_F(StoryTriggersTest, TheTutorialTakesBackOnlyAKeyThatIsHeld) {
    auto* key = A<game::ItemScriptableObject>("Item RegularKey");
    Enter();
    for (int held : {0, 2}) {
        SCOPED_TRACE(held);
        Bag().InventoryDictionary.clear();
        if (held) Bag().AddToDictionary(key->itemId, held);
        tutorial->TriggerTutorial();
        EXPECT_EQ(Bag().CountOf(key->itemId), held > 0 ? held - 1 : 0);
        EXPECT_EQ(log().Count(engine::LogLevel::Error), 0u) << log().Dump();
    }
}

TEST_F(StoryTriggersTest, TheBlacksmithSaysWhatTheFlagsAndTheWalletCallFor) {
    Story().hasSeenTutorial->SetValue(true);
    auto* key = A<game::UnlockableSO>("Unlock RegularKey");
    auto* ore = A<game::ItemScriptableObject>("Item CopperOre");
    struct Case {
        const char* name;
        bool seen, finished, affordable;
        const char* says;
    };
    // The finished flag outranks the rest: in the last row everything is affordable and still
    // nothing is said. Among the unfinished rows, the first visit comes before any look at the
    // wallet.
    const Case cases[] = {
        {"first visit", false, false, false, "Dialogue TutorialBlacksmith1"},
        {"seen, short of ore", true, false, false, "Dialogue TutorialBlacksmithReminder"},
        {"seen, all in hand", true, false, true, "Dialogue TutorialBlacksmith2"},
        {"key forged", true, true, true, ""},
    };
    Enter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Story().hasSeenBlacksmith->SetValue(c.seen);
        Story().hasFinishedBlacksmith->SetValue(c.finished);
        Bag().InventoryDictionary.clear();
        // Taking away exactly what is there brings the wallet to zero, whatever the previous case
        // left in it.
        key->coinObject->AdjustCount(-key->coinObject->CoinCount(), false);
        // 100 coins and 10 ore cover the price of the key, so this row differs from the reminder
        // only in what the player carries.
        if (c.affordable) {
            key->coinObject->AdjustCount(100, false);
            Bag().AddToDictionary(ore->itemId, 10);
        }
        tutorial->OpenBlacksmith();
        EXPECT_EQ(Showing(), c.says);
        ReadToTheEnd();
    }
    EXPECT_TRUE(Story().hasSeenBlacksmith->value) << "set when the first introduction ends";
}

// Each stage depends on the flag set by the one before. The same TriggerFinal call is silent at
// first and speaks once the forging dialogue has been read to its end, which is when
// hasFinishedBlacksmith is set. Saving, refused during the tutorial, works again after the last
// stage.
TEST_F(StoryTriggersTest, TheForgedKeyAndTheWayBackToTheFireFinishTheTutorial) {
    Story().hasSeenTutorial->SetValue(true);
    Story().hasSeenBlacksmith->SetValue(true);
    Enter();
    tutorial->TriggerFinal();
    EXPECT_EQ(Showing(), "") << "not before the key is forged";
    A<game::GameEvent>("OnCraftRegularKey")->Raise();
    EXPECT_EQ(Showing(), "Dialogue TutorialBlacksmith3");
    ReadToTheEnd();
    EXPECT_TRUE(Story().hasFinishedBlacksmith->value);
    tutorial->TriggerFinal();
    EXPECT_EQ(Showing(), "Dialogue TutorialFinal");
    ReadToTheEnd();
    EXPECT_TRUE(Story().hasFinishedIntro->value);
    EXPECT_TRUE(Data().SaveGame());
}

TEST_F(StoryTriggersTest, TheCampStartPicksTheFirstStoryLineThatApplies) {
    using V = game::LevelManager::CaveVariants;
    struct Case {
        const char* name;
        bool ending;
        V deepCave;
        int floors, deaths;
        bool firstDeathSeen, tenSeen;
        const char* says;
    };
    // The order of choice is the ending, then twenty floors, then the first death, then ten
    // deaths. Several rows meet more than one condition to show it: with 20 floors in the first
    // cave and 3 deaths the floors win. The death rows put their floors in another cave to keep
    // that line out of the way.
    const Case cases[] = {
        {"nothing yet", false, V::Default, 3, 0, false, false, ""},
        {"the ending first of all", true, V::Default, 20, 12, false, false, "Dialogue Final"},
        {"twenty floors in the first cave", false, V::Default, 20, 3, false, false, "Dialogue TwentyFloors"},
        {"twenty floors elsewhere do not count", false, V::Frozen, 20, 0, false, false, ""},
        {"one death", false, V::Frozen, 20, 1, false, false, "Dialogue FirstDeath"},
        {"ten deaths", false, V::Frozen, 20, 10, true, false, "Dialogue TenDeaths"},
        {"both seen", false, V::Frozen, 20, 10, true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assets live on between cases and reading a dialogue marks it as viewed, so all marks are
        // cleared first. The two set from the case below must come after this.
        for (auto* d : engine::AssetRegistry::Get().All<game::DialogueSO>()) d->hasViewed = false;
        Story().hasSeenTutorial->SetValue(true);
        Story().hasFinishedIntro->SetValue(true);
        Story().hasWatchedEnding->SetValue(c.ending);
        // Leaves one cave in the map, so floors from an earlier case cannot count in this one.
        Data().furthestFloors.clear();
        Data().furthestFloors[c.deepCave] = c.floors;
        A<game::IntVariable>("TotalDeathCount")->SetValue(c.deaths);
        A<game::DialogueSO>("Dialogue FirstDeath")->hasViewed = c.firstDeathSeen;
        A<game::DialogueSO>("Dialogue TenDeaths")->hasViewed = c.tenSeen;
        Enter();
        StepSeconds(0.3f);
        EXPECT_EQ(Showing(), c.says);
        // Kept before reading, because Showing is empty again once the dialogue has ended.
        std::string shown = Showing();
        ReadToTheEnd();
        if (!shown.empty()) {
            EXPECT_TRUE(A<game::DialogueSO>(shown)->hasViewed);
        }
    }
}

// The purchase event is invoked directly, twice, for the same key. Reading the remark marks it as
// viewed, and that mark has to silence the second purchase.
TEST_F(StoryTriggersTest, AForgedCaveKeyIsRemarkedOnOnce) {
    Story().hasSeenTutorial->SetValue(true);
    Story().hasFinishedIntro->SetValue(true);
    Enter();
    // Gets past the delayed choice the camp makes on arrival, so the remark is the only dialogue
    // in play.
    StepSeconds(0.3f);
    auto* jungle = A<game::UnlockableSO>("Unlock JungleKey");
    A<game::DialogueSO>("Dialogue JungleKey")->hasViewed = false;
    game::UpgradeAnimation::OnUpgradePurchasedParam.Invoke(jungle);
    EXPECT_EQ(Showing(), "Dialogue JungleKey");
    ReadToTheEnd();
    game::UpgradeAnimation::OnUpgradePurchasedParam.Invoke(jungle);
    EXPECT_EQ(Showing(), "");
}

}  // namespace
