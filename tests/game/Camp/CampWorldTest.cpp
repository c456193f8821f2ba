/*
 * Plays the camp scene through its public calls and simulated clicks, then checks what a player
 * would see or hear after a given number of frames or seconds. An area change on the controller
 * drives the cameras, signs, station screens, cave carousel and walking character, so the cases
 * start there or at a sign or card and step time until the effect is due. Saved flags and
 * inventory live in registry assets that the scene shares with the tests, which is how a case
 * locks a cave or hands over a key. State has to be in place before the call that reads it, and
 * pointers into the scene must be looked up again after a reload.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/assets/AssetRegistry.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIParticleSystem.h"
#include "game/Camp/CampCameras.h"
#include "game/Camp/CampCharacterController.h"
#include "game/Camp/CampController.h"
#include "game/Camp/CampUI.h"
#include "game/Camp/CaveSelection.h"
#include "game/Camp/CaveUI.h"
#include "game/Camp/ContainsUI.h"
#include "game/Camp/InteractableSign.h"
#include "game/Dialogue/DialogueDisplayer.h"
#include "game/Dialogue/StartTutorial.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Saving/GameData.h"
#include "game/UI/ItemUICost.h"
#include "game/UI/Popup.h"
#include "game/UI/TabManager.h"
#include "game/Variables/BoolVariable.h"
#include "../Scenes/FlowFixture.h"

using game::CampController;
using Areas = game::CampController::CampAreas;

namespace {

// The shipped camp on a fresh game whose tutorial is already done, so no
// dialogue stands in the way unless a case wants one.
class CampWorldTest : public flow_test::FlowFixture {
protected:
    // The story flags are set before the load so that the scene already finds them on its first
    // frames. Two frames then pass before any object is looked up. The ASSERTs end the setup
    // early, because the cases use both pointers without checking them.
    void SetUp() override {
        Data().storyStates.hasSeenTutorial->SetValue(true);
        Data().storyStates.hasFinishedBlacksmith->SetValue(true);
        Data().storyStates.hasFinishedIntro->SetValue(true);
        world().LoadSceneNow(game::CampSceneName);
        Step(2);
        camp = world().FindObjectOfType<CampController>();
        ASSERT_NE(camp, nullptr);
        selection = world().FindObjectOfType<game::CaveSelection>(true);
        ASSERT_NE(selection, nullptr);
    }
    // The asset is dereferenced straight away, so it must already be registered under this name
    // when a case or SetUp asks for it.
    game::GameData& Data() { return *engine::AssetRegistry::Get().Find<game::GameData>("GameData"); }
    game::Inventory& Bag() { return *engine::AssetRegistry::Get().Find<game::Inventory>("PlayerInventory"); }
    // Counts from the last Clear of the recorder, so a case that expects an exact number either
    // clears it first or relies on no slide having played since the start.
    size_t Slides() { return engine::AudioEngine::Recorder().Count("oneShot", "event:/SFX/StoneSlide"); }
    // Goes through the selection member on each call, so the card belongs to whichever scene that
    // pointer was last taken from. An index outside the list throws from at(), and a negative one
    // does too, since the cast turns it into a huge number.
    game::CaveUI* Card(int i) { return selection->caves.at(static_cast<size_t>(i)).Get(); }

    // Both pointers refer to objects of the loaded scene and go stale when a case loads the scene
    // again.
    CampController* camp = nullptr;
    game::CaveSelection* selection = nullptr;
};

TEST_F(CampWorldTest, AnAreaChangeSwitchesCameraSignsAndScreensAndTheSameAreaDoesNothing) {
    auto* cams = camp->campCameras.Get();
    game::CampUI* smith = camp->GetUI(Areas::Blacksmith);
    // Drops the sounds recorded during the load, so that the zero count below speaks for the area
    // change alone.
    engine::AudioEngine::Recorder().Clear();

    // The camp is already at Main, so this must be a no-op: no camera has become active yet and no
    // sound is played.
    camp->ChangeState(Areas::Main);
    EXPECT_EQ(cams->Active(), nullptr) << "no camera switch";
    EXPECT_EQ(engine::AudioEngine::Recorder().Count("oneShot"), 0u);

    camp->ChangeState(Areas::Blacksmith);
    EXPECT_EQ(cams->Active(), cams->blacksmith.Get());
    EXPECT_TRUE(cams->blacksmith->gameObject()->activeSelf());
    for (auto& g : camp->signCanvases) EXPECT_FALSE(g->interactable);
    // The code defaults: the panel rises 500 into place and is opaque in 0.5 s
    // (the slide starts on the frame after the change).
    Step();
    // One frame of the slide has already run, so the panel is a little above its lowest point. The
    // tolerance of 40 leaves room for that first movement.
    EXPECT_NEAR(smith->popupTransform->localPosition.y, smith->startPos.y - 500, 40);
    StepSeconds(0.5f);
    EXPECT_NEAR(smith->popupTransform->localPosition.y, smith->startPos.y, 1e-3f);
    EXPECT_FLOAT_EQ(smith->canvasGroup->alpha, 1);
    EXPECT_TRUE(smith->canvasGroup->interactable);

    camp->ChangeState(Areas::Main);
    for (auto& g : camp->signCanvases) EXPECT_TRUE(g->interactable);
    EXPECT_FALSE(cams->blacksmith->gameObject()->activeSelf());
    Step();
    // Closing is quicker and shorter than opening: 0.25 s against 0.5 s, and 250 down against 500
    // up. The extra frame lets the close complete, which is when the canvas itself is expected to
    // be switched off.
    StepSeconds(0.25f + kFrame);
    EXPECT_NEAR(smith->popupTransform->localPosition.y, smith->startPos.y - 250, 1e-3f);
    EXPECT_FLOAT_EQ(smith->canvasGroup->alpha, 0);
    EXPECT_FALSE(smith->canvas->enabled());
}

TEST_F(CampWorldTest, EachScreenHoldsTheSettingsOffUntilItsOwnCloseCompletes) {
    game::CampUI* smith = camp->GetUI(Areas::Blacksmith);
    game::CampUI* main = camp->GetUI(Areas::Main);
    camp->ChangeState(Areas::Blacksmith);
    EXPECT_TRUE(smith->HoldsSettings());
    EXPECT_FALSE(main->HoldsSettings()) << "the fire's screen never opened, so its close holds nothing";
    // Closed and reopened before the close ended: still one hold, still held.
    camp->ChangeState(Areas::Main);
    // Shorter than the 0.25 s close, so the reopening lands in the middle of it.
    StepSeconds(0.1f);
    camp->ChangeState(Areas::Blacksmith);
    // Long enough for the interrupted close to have run out as well. If it still completed after
    // the reopening, it would release the hold and the next check would fail.
    StepSeconds(0.6f);
    EXPECT_TRUE(smith->HoldsSettings());
    camp->ChangeState(Areas::Main);
    // Outlasts the 0.25 s close. The hold passes from one screen to the other: the smith lets go
    // once closed, while Main, now properly opened, has taken its own.
    StepSeconds(0.4f);
    EXPECT_FALSE(smith->HoldsSettings());
    EXPECT_TRUE(main->HoldsSettings()) << "the fire's own screen is open now";
}

TEST_F(CampWorldTest, ASignIsLockedByItsFlagOrByAMissingItemWithAnUnsetFlag) {
    auto* sign = Named<game::InteractableSign>("Sign_Market");
    ASSERT_NE(sign, nullptr);
    auto& reg = engine::AssetRegistry::Get();
    auto* amethyst = reg.Find<game::ItemScriptableObject>("Item Amethyst");
    auto* flag = reg.Create<game::BoolVariable>("TestFlag");
    auto* single = reg.Create<game::BoolVariable>("TestSingle");
    // The two fields starting with "with" decide whether the sign gets the flag at all or a null
    // pointer; extraFlag and single are the values those flags carry. The rows are filled by
    // position, so the field order matters. Together they state the rule: locked if the single
    // flag is present and false, or if the item is missing while the extra flag is present and
    // false.
    struct Case {
        const char* name;
        bool withExtraFlag, extraFlag, holdsItem, withSingle, single, locked;
    };
    const Case cases[] = {
        {"item missing, flag false", true, false, false, false, false, true},
        {"item missing, flag true", true, true, false, false, false, false},
        {"item held, flag false", true, false, true, false, false, false},
        {"item missing, no extra flag: never locked by the item", false, false, false, false, false, false},
        {"single flag false locks whatever the item", false, false, true, true, false, true},
        {"single flag true", false, false, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty bag, otherwise the amethyst of an earlier row would still
        // count as held.
        Bag().InventoryDictionary.clear();
        if (c.holdsItem) Bag().AddToDictionary(amethyst->itemId, 1);
        flag->SetValue(c.extraFlag);
        single->SetValue(c.single);
        sign->lockedItem = amethyst;
        sign->additionalLockedBool = c.withExtraFlag ? flag : nullptr;
        sign->singleLockedBool = c.withSingle ? single : nullptr;
        EXPECT_EQ(sign->IsLocked(), c.locked);
    }
}

TEST_F(CampWorldTest, ALockedSignSaysItsLineAndAnOpenOneLeadsToItsStation) {
    auto* sign = Named<game::InteractableSign>("Sign_Portal");
    auto* displayer = world().FindObjectOfType<game::DialogueDisplayer>(true);
    // The portal sign depends on this flag, which SetUp had turned on. Clearing it after the load
    // shows that the sign reads the flag when it is clicked.
    Data().storyStates.hasFinishedBlacksmith->SetValue(false);
    ClickOn("Sign_Portal");
    EXPECT_TRUE(displayer->active);
    EXPECT_EQ(displayer->currentDialogue, sign->lockedDialogue);
    EXPECT_EQ(camp->CurrentArea(), Areas::Main);
    displayer->ClickNext();
    displayer->ClickNext();
    StepSeconds(0.4f);

    Data().storyStates.hasFinishedBlacksmith->SetValue(true);
    // Pressed and released without the pointer over it: not used, and it
    // shrinks back.
    sign->PointerExit();
    engine::PointerEventData e;
    sign->OnPointerDown(e);
    sign->OnPointerUp(e);
    EXPECT_EQ(camp->CurrentArea(), Areas::Main);
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(sign->modelRoot1->localScale.x, 1);
    // The exit above was called on the sign itself and bypassed the event system. Moving the
    // pointer to the origin first lets the next click arrive at the sign from elsewhere.
    engine::EventSystem::current()->PointerMove({0, 0});
    ClickOn("Sign_Portal");
    EXPECT_EQ(camp->CurrentArea(), Areas::Cave);
}

TEST_F(CampWorldTest, TheCarouselOpensOnTheLastCaveWithoutASlideAndStopsAtItsEnds) {
    // The selected card's tab is the one shown, from the start on.
    auto shownTab = [&] { return selection->tabManager->currentTab.Get(); };
    EXPECT_EQ(selection->Current(), 0);
    EXPECT_EQ(Slides(), 0u);
    EXPECT_EQ(shownTab(), Card(0)->caveTab.Get());
    // Going back from the first card changes nothing and makes no sound; the carousel does not
    // wrap round.
    selection->PrevCave();
    EXPECT_EQ(selection->Current(), 0);
    EXPECT_EQ(Slides(), 0u);
    selection->NextCave();
    EXPECT_EQ(shownTab(), Card(1)->caveTab.Get());
    EXPECT_EQ(Card(1)->caveTab->tabImage->color, Card(1)->caveColor);
    EXPECT_NE(Card(0)->caveTab->tabImage->color, Card(0)->caveColor);
    // From card 1, three of the six calls move on to 2, 3 and 4, and the other three hit the end.
    // With the earlier step from 0 to 1 that makes four slide sounds, so a refused step is silent.
    for (int i = 0; i < 6; ++i) selection->NextCave();
    EXPECT_EQ(selection->Current(), 4);
    EXPECT_EQ(Slides(), 4u);
    EXPECT_EQ(shownTab(), Card(4)->caveTab.Get());

    // After a run in the frozen cave the next visit opens on its card; an
    // index out of range is clamped.
    for (auto [variant, card] : {std::pair{3, 3}, std::pair{9, 4}, std::pair{-2, 0}}) {
        // The variant is static and outlives the scene, so it has to be set before the load for
        // the new carousel to open on it. With cards 0 to 4, a value of 9 ends up on 4 and -2 on
        // 0.
        game::LevelManager::CaveVariant = static_cast<game::LevelManager::CaveVariants>(variant);
        world().LoadSceneNow(game::CampSceneName);
        Step(2);
        // The reload replaced the scene's objects. Card() and shownTab both read this member, so
        // refreshing it here is enough for the checks below.
        selection = world().FindObjectOfType<game::CaveSelection>(true);
        EXPECT_EQ(selection->Current(), card) << variant;
        EXPECT_EQ(shownTab(), Card(card)->caveTab.Get()) << variant;
    }
}

TEST_F(CampWorldTest, ACardSlidesOnTheFirstUseAndOpensItsPopupOnALaterOne) {
    camp->ChangeState(Areas::Cave);
    StepSeconds(0.6f);
    engine::AudioEngine::Recorder().Clear();
    // Unlocks the second cave, so that its card leads to the contents popup and not to the locked
    // one.
    Data().unlockedCaves[1]->SetValue(true);
    engine::BaseEventData submit;
    submit.eventSystem = engine::EventSystem::current();
    // Card 0 is selected at this point, so submitting card 1 brings it to the middle without
    // opening anything.
    Card(1)->OnSubmit(submit);
    EXPECT_EQ(selection->Current(), 1);
    EXPECT_EQ(Slides(), 1u);
    Card(1)->OnSubmit(submit);  // within 0.1 s: ignored
    EXPECT_FALSE(selection->containsPopup->popup->IsDisplaying());
    // Passes the 0.1 s in which a repeated submit is ignored. Card 1 is now the selected one, so
    // the same submit opens its popup.
    StepSeconds(0.15f);
    Card(1)->OnSubmit(submit);
    EXPECT_TRUE(selection->containsPopup->popup->IsDisplaying());
    EXPECT_EQ(selection->containsPopup->Variant(), game::LevelManager::CaveVariants::Dungeon);
    EXPECT_EQ(selection->containsPopup->progressText->text, "Furthest floor: 0");
    // While a popup is open, going back stays at the portal.
    selection->TryClose();
    EXPECT_EQ(camp->CurrentArea(), Areas::Cave);

    // The slide ends with the chosen card in the middle, over the glow.
    StepSeconds(0.3f);
    auto screenX = [](engine::Component* c) { return engine::RectTransform::Of(c->gameObject())->LocalToScreen({}).x; };
    EXPECT_NEAR(screenX(Card(1)), screenX(selection->glowEffect.Get()), 1.0f);
    // Equal gaps on both sides of the chosen card show that the whole row has come to rest, not
    // just the middle card.
    EXPECT_NEAR(screenX(Card(2)) - screenX(Card(1)), screenX(Card(1)) - screenX(Card(0)), 1.0f);
}

TEST_F(CampWorldTest, UnlockingACaveTakesTheRevealAndKeepsTheKeyAndALockedCaveNeverPlays) {
    auto* key = engine::AssetRegistry::Get().Find<game::ItemScriptableObject>("Item RegularKey");
    Data().unlockedCaves[0]->SetValue(false);
    camp->ChangeState(Areas::Cave);
    StepSeconds(0.6f);
    // Card 0 is already selected, so this goes straight to a popup, and with its flag cleared that
    // is the locked one.
    selection->SelectCave(Card(0), false);
    ASSERT_TRUE(selection->lockedPopup->IsDisplaying());
    EXPECT_FALSE(selection->lockedItemCost->purchaseButton->interactable) << "no key held";
    selection->PlayCave();
    EXPECT_FALSE(selection->IsLeaving()) << "a locked cave is refused";

    Bag().AddToDictionary(key->itemId, 1);
    // Shows the popup again after the key was added, so that its cost is evaluated against the new
    // inventory.
    selection->LockedPopup(Card(0));
    EXPECT_TRUE(selection->lockedItemCost->purchaseButton->interactable);
    selection->UnlockCave();
    EXPECT_TRUE(selection->Unlocking());
    selection->SelectCave(Card(1), false);
    EXPECT_EQ(selection->Current(), 0) << "cards are still while the lock breaks";
    // The reveal has two stages. By 3.2 s the cave is unlocked, while Unlocking() stays true for
    // the rest of the animation, which is over once the further 4.5 s below have passed.
    StepSeconds(3.2f);
    EXPECT_TRUE(Data().unlockedCaves[0]->value) << "unlocked when the lock bursts";
    // Its shards fly from the card's lock.
    auto* shards = Named<engine::UIParticleSystem>("LockBurst");
    ASSERT_NE(shards, nullptr);
    engine::Vector2 lock = Card(0)->lockImage->GetComponent<engine::RectTransform>()->ScreenRect().center();
    // Counting the drawn shards keeps the distance check honest: with none in the draw list the
    // loop would pass without testing anything.
    size_t drawn = 0;
    for (const auto& item : engine::BuildUIDrawList()) {
        if (item.graphic != shards) continue;
        ++drawn;
        engine::Vector2 c = item.screenRect.center();
        EXPECT_LT(std::hypot(c.x - lock.x, c.y - lock.y), 150) << "at " << c.x << ", " << c.y;
    }
    EXPECT_GT(drawn, 0u);
    EXPECT_EQ(Card(0)->caveText->text, "The Cave");
    StepSeconds(4.5f);
    EXPECT_FALSE(selection->Unlocking());
    EXPECT_EQ(Bag().CountOf(key->itemId), 1) << "the key is kept";

    selection->SelectCave(Card(0), false);
    selection->PlayCave();
    // The second call arrives while the first is already leaving. It must not start another load,
    // hence the count of exactly one below.
    selection->PlayCave();
    EXPECT_TRUE(selection->IsLeaving());
    EXPECT_TRUE(StepUntilScene(game::CaveSceneName));
    EXPECT_EQ(Loads(game::CaveSceneName), 1u);
}

TEST(ContainsUITest, FloorRangesReadAsOneFloorAnOpenEndOrASpan) {
    // An upper bound of 20 is shown as open, so 5 to 20 reads "5+", while 2 to 9 keeps both ends.
    // Equal bounds collapse to one number.
    struct Case {
        int min, max;
        const char* text;
    };
    for (Case c : {Case{3, 3, "3"}, Case{5, 20, "5+"}, Case{1, 20, "1+"}, Case{2, 9, "2-9"}})
        EXPECT_EQ(game::ContainsUI::FloorRangeText(c.min, c.max), c.text);
}

}  // namespace

namespace {

TEST_F(CampWorldTest, TheCharacterWalksToTheOpenedStationAndBackToTheFire) {
    auto* character = world().FindObjectOfType<game::CampCharacterController>();
    ASSERT_NE(character, nullptr);
    // The character stands at the fire when the scene starts, so this position is the reference
    // for both walks.
    engine::Vector3 fire = character->transform()->position();
    camp->ChangeState(Areas::Market);
    StepSeconds(4);
    EXPECT_TRUE(character->AtStation());
    EXPECT_GT(character->transform()->position().x, fire.x + 2) << "at the market, east of the fire";
    camp->ChangeState(Areas::Cave);
    StepSeconds(4);
    EXPECT_FALSE(character->AtStation()) << "the portal has no work: back to the fire";
    EXPECT_NEAR(character->transform()->position().x, fire.x, 0.05f);
    // Clicking the character tickles it.
    auto* listener = world().FindObjectOfType<game::DialogueDisplayer>();
    ASSERT_NE(listener, nullptr);
    camp->ChangeState(Areas::Main);
    Step();
    // Calls the handler directly, without a pointer. The reaction is a line of dialogue, so the
    // displayer turning active within two frames is the evidence.
    character->OnClick();
    Step(2);
    EXPECT_TRUE(listener->active);
}

}  // namespace
