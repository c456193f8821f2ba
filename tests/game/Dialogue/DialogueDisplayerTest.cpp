/*
 * Raises dialogues on a displayer wired by hand and checks what each one does to the popup, the
 * input maps, the selection and the recorded audio. SetUp loads the content and the scene, Build
 * wires the panel, and the tests then go through Raise, which hands over the event data, and
 * ClickNext, which completes a line that is still typing and otherwise moves on. Input and
 * selection change on delays, so the time stepped between clicks is part of what is tested.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ContentErrors.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Localization.h"
#include "engine/text/Typewriter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Dialogue/DialogueDisplayer.h"
#include "game/Dialogue/DialogueSO.h"
#include "game/Dialogue/DialogueTester.h"
#include "game/Events/DialogueGameEvent.h"
#include "game/Events/TypedGameEventListener.h"
#include "game/Input/InputManager.h"
#include "game/UI/Popup.h"
#include "game/UI/PopupInputs.h"
#include "support/TestWorld.h"

using namespace engine;
using game::DialogueDisplayer;
using game::DialogueEventData;
using game::DialogueSO;
using game::InputManager;
using game::PopupInputs;

namespace {

// The real input content, an interface with a button behind the panel, and a
// displayer wired like the camp's: popup, two typewriters, icon, next button.
class DialogueDisplayerTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        LoadGameContent();
        world().RegisterScene("Camp", [this] { Build(); });
        world().LoadSceneNow("Camp");
        Step();
        StepSeconds(0.6f);  // past the scene's input settling
        grunt = AssetRegistry::Get().Create<game::AudioEventSO>("TestGrunt");
        grunt->eventReference = EventReference("event:/SFX/TestGrunt");
        grunt->OnLoad();
        // Every line made by Dialogue shows this text. Its 40 characters keep the typewriter busy
        // past the two frames that are stepped before a completing click.
        Localization::Get().AddString("en", "dialogues", "line.long", "Well met, miner. The cave is cold today.");
    }
    void Build() {
        InputManager::CreateDefault(GameObject::Create("Input"));
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        behind = Control("Behind", canvas->transform());

        // Awake is held back until EndDeferAwake, so the displayer already has its popup,
        // typewriters, icon and button when it wakes. A reference assigned after that call would
        // come too late for it.
        world().BeginDeferAwake();
        GameObject* panel = GameObject::Create("DialoguePanel", canvas->transform());
        RectTransform::Ensure(panel);
        auto* group = panel->AddComponent<CanvasGroup>();
        popup = panel->AddComponent<game::Popup>();
        popup->ignoreSelected = true;
        // Counts openings, so that a replacement which reuses the open popup can be told from one
        // that opens it again.
        popup->OnOpenPopup = [this] { ++popupOpens; };
        GameObject* next = Control("Next", panel->transform())->gameObject();
        displayer = panel->AddComponent<DialogueDisplayer>();
        displayer->canvasGroup = group;
        displayer->popup = popup;
        displayer->typewriter = Typed("Line", panel->transform());
        displayer->typewriterShadow = Typed("Shadow", panel->transform());
        GameObject* icon = GameObject::Create("Icon", panel->transform());
        RectTransform::Ensure(icon);
        displayer->iconImage = icon->AddComponent<Image>();
        displayer->nextButton = next;
        displayer->OnFinishDialogue = [this] { ++finished; };
        world().EndDeferAwake();
    }
    Button* Control(const std::string& name, Transform* parent) {
        GameObject* go = GameObject::Create(name, parent);
        RectTransform::Ensure(go);
        go->AddComponent<Image>();
        return go->AddComponent<Button>();
    }
    Typewriter* Typed(const std::string& name, Transform* parent) {
        GameObject* go = GameObject::Create(name, parent);
        RectTransform::Ensure(go);
        go->AddComponent<Text>();
        return go->AddComponent<Typewriter>();
    }
    // Makes a dialogue whose lines all use the same text key, since the tests care about the
    // number of lines and not their content. Zero lines is a valid request and gives an empty
    // list, but a negative count must not be passed, because the cast would turn it into a huge
    // size. The icon name is derived from the dialogue's name: "Talk3" gets "Talk3Face".
    DialogueSO* Dialogue(const std::string& name, int lines) {
        auto* d = AssetRegistry::Get().Create<DialogueSO>(name);
        d->icon = name + "Face";
        d->gruntAudio = grunt;
        d->SetLines(std::vector<game::DialogueData>(static_cast<size_t>(lines), game::DialogueData{"line.long"}));
        return d;
    }
    // Calls the displayer directly, without an event channel in between. The callback is moved
    // into the shared event data, and when none is given the displayer receives an empty function,
    // which it has to cope with at the end of the dialogue.
    void Raise(DialogueSO* d, std::function<void()> callback = nullptr) {
        displayer->NewDialogue(std::make_shared<DialogueEventData>(d, std::move(callback)));
    }
    // The map must exist in the loaded input content, because the result of the lookup is used
    // without a check.
    bool MapOn(const char* map) {
        return InputManager::Instance()->playerInput->actions->FindActionMap(map)->enabled();
    }
    // Counts from the recorder's last Clear, so a test that compares exact numbers clears it
    // first.
    size_t GruntStarts() { return AudioEngine::Recorder().Count("start", "event:/SFX/TestGrunt"); }
    GameObject* Selected() { return events->currentSelectedGameObject(); }

    game::AudioEventSO* grunt = nullptr;
    EventSystem* events = nullptr;
    Button* behind = nullptr;
    game::Popup* popup = nullptr;
    DialogueDisplayer* displayer = nullptr;
    int popupOpens = 0;
    int finished = 0;
};

// Both lengths run on the same displayer, so the second pass also shows that the first one left
// nothing behind. A dialogue of n lines takes 2n clicks: with three lines, clicks 1, 3 and 5
// complete a line, 2 and 4 advance, and 6 ends it.
TEST_F(DialogueDisplayerTest, EachLineIsCompletedThenAdvancedAndInputReturnsAfterTheEnd) {
    for (int lines : {1, 3}) {
        SCOPED_TRACE(lines);
        // The recorder and the finished counter outlive a pass and have to start from zero, or the
        // exact counts at the end of the second pass would include the first.
        AudioEngine::Recorder().Clear();
        finished = 0;
        int called = 0;
        Raise(Dialogue("Talk" + std::to_string(lines), lines), [&] { ++called; });
        EXPECT_TRUE(displayer->active);
        EXPECT_TRUE(displayer->nextButton->activeSelf());
        EXPECT_FALSE(MapOn("Ingame"));
        EXPECT_FALSE(MapOn("UI"));
        EXPECT_TRUE(MapOn("Dialogue"));
        EXPECT_EQ(displayer->iconImage->sprite, "Talk" + std::to_string(lines) + "Face");
        for (int line = 0; line < lines; ++line) {
            // The click below only counts as a completing click while the text is still being
            // typed, which the assertion after these frames makes certain.
            Step(2);
            ASSERT_TRUE(displayer->typewriter->isShowingText());
            displayer->ClickNext();  // completes the line
            EXPECT_FALSE(displayer->typewriter->isShowingText());
            EXPECT_FALSE(displayer->typewriterShadow->isShowingText());
            EXPECT_EQ(displayer->typewriter->VisibleCharacters(), displayer->typewriter->TotalCharacters());
            // Completing a line leaves the index alone. Only the second click moves it.
            EXPECT_EQ(displayer->currentIndex, line);
            EXPECT_TRUE(displayer->active);
            displayer->ClickNext();  // advances, or ends after the last
        }
        EXPECT_FALSE(displayer->active);
        EXPECT_EQ(called, 1);
        EXPECT_EQ(finished, 1);
        // One grunt starts for each line, so the completing clicks must not start another.
        EXPECT_EQ(GruntStarts(), static_cast<size_t>(lines));
        EXPECT_FALSE(displayer->nextButton->activeSelf());
        // Brackets the wait before input returns: still off 0.25 s after the end, on again by 0.35
        // s. A change to that delay has to stay between the two or these steps must change with
        // it.
        StepSeconds(0.25f);
        EXPECT_FALSE(MapOn("Ingame"));
        StepSeconds(0.1f);
        EXPECT_TRUE(MapOn("Ingame"));
        EXPECT_TRUE(MapOn("UI"));
        StepSeconds(0.5f);  // the popup finishes closing
    }
}

// The first dialogue has two lines and is replaced on its second, so the index stands at 1 and has
// to go back to 0. Its callback runs during the replacing Raise, because a caller waiting for its
// end would otherwise wait forever.
TEST_F(DialogueDisplayerTest, AReplacedDialogueStillEndsForItsCallerOnce) {
    int firstCalls = 0, secondCalls = 0;
    DialogueSO* first = Dialogue("First", 2);
    DialogueSO* second = Dialogue("Second", 1);
    Raise(first, [&] { ++firstCalls; });
    Step(2);
    displayer->ClickNext();
    displayer->ClickNext();
    EXPECT_EQ(displayer->currentIndex, 1);
    Raise(second, [&] { ++secondCalls; });
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(displayer->currentDialogue, second);
    EXPECT_EQ(displayer->currentIndex, 0);
    EXPECT_EQ(popupOpens, 1);  // the same popup, not shown twice
    displayer->ClickNext();
    displayer->ClickNext();
    EXPECT_FALSE(displayer->active);
    // The end of the second dialogue must not run the replaced caller's callback again.
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 1);
}

// An empty dialogue never reaches the panel: its callback has already run when Raise returns, with
// the popup closed and the input still on.
TEST_F(DialogueDisplayerTest, ADialogueWithoutLinesEndsAtOnceAndContentRefusesIt) {
    int called = 0;
    Raise(Dialogue("Empty", 0), [&] { ++called; });
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(displayer->active);
    EXPECT_FALSE(popup->IsDisplaying());
    EXPECT_TRUE(MapOn("Ingame"));

    // It leaves a dialogue that shows alone.
    int shownCalls = 0;
    DialogueSO* shown = Dialogue("Shown", 1);
    Raise(shown, [&] { ++shownCalls; });
    // This time something is on display. The empty dialogue reports its own end, taking called
    // from 1 to 2, while the dialogue on display keeps its place and its callback stays pending.
    Raise(Dialogue("Empty2", 0), [&] { ++called; });
    EXPECT_EQ(called, 2);
    EXPECT_EQ(shownCalls, 0);
    EXPECT_EQ(displayer->currentDialogue, shown);

    ContentErrors errors;
    // The entry has a name and an icon but no lines, so loading fails, and the error names the
    // asset so that its author can find it.
    EXPECT_FALSE(AssetRegistry::Get().LoadText(R"([{"type":"DialogueSO","name":"Silent","icon":"Face"}])", "dialogues.json", errors));
    EXPECT_TRUE(errors.Contains("Silent")) << errors.ToString();
}

// Valid indices for two lines are 0 and 1. The neighbours on both sides give null and log an error
// with the index. The log is kept across the cases, yet the search stays exact: the text ending in
// "-1" does not contain the one ending in " 1".
TEST_F(DialogueDisplayerTest, LinesOutsideTheListAreRefusedWithAnError) {
    DialogueSO* d = Dialogue("Two", 2);
    struct Case { int index; bool found; };
    for (Case c : {Case{-1, false}, Case{0, true}, Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(d->GetDialogue(c.index) != nullptr, c.found);
        EXPECT_EQ(log().Contains(LogLevel::Error, "Dialogue index out of range: " + std::to_string(c.index)), !c.found);
    }
    EXPECT_EQ(d->MaxIndex(), 1);
    // With no lines the last index is -1, so a loop up to and including MaxIndex runs zero times.
    EXPECT_EQ(Dialogue("None", 0)->MaxIndex(), -1);
}

TEST_F(DialogueDisplayerTest, TheSelectionIsTakenAfterADelayAndAlwaysComesBack) {
    // Ended before the delay: the selection is never taken away afterwards.
    behind->Select();
    Raise(Dialogue("Quick", 1));
    Step(2);
    displayer->ClickNext();
    displayer->ClickNext();
    // Long enough for the delayed taking of the selection to have happened if the early end had
    // not cancelled it.
    StepSeconds(0.5f);
    EXPECT_EQ(Selected(), behind->gameObject());

    // Taken after the delay, kept across a replacement, given back at the end.
    Raise(Dialogue("Slow", 1));
    StepSeconds(0.25f);
    EXPECT_EQ(Selected(), nullptr);
    // The selection is already empty at this point. Were the displayer to note the current
    // selection again here, it would remember nothing and could not give the button back.
    Raise(Dialogue("Replacement", 1));
    StepSeconds(0.25f);
    displayer->ClickNext();
    displayer->ClickNext();
    // It comes back with the input, so the press that ended the dialogue
    // cannot also use what was selected behind it.
    EXPECT_EQ(Selected(), nullptr);
    StepSeconds(0.35f);
    EXPECT_EQ(Selected(), behind->gameObject());

    // A dialogue raised before the input came back gives back the same one.
    Raise(Dialogue("First", 1));
    StepSeconds(0.25f);
    displayer->ClickNext();
    displayer->ClickNext();
    // Falls inside the wait for input to return, which is more than 0.25 s, so the follow-up
    // starts while the button is still not selected again. The displayer has to keep the one it
    // remembered for the first dialogue.
    StepSeconds(0.1f);
    Raise(Dialogue("Follow-up", 1));
    StepSeconds(0.25f);
    EXPECT_EQ(Selected(), nullptr);
    displayer->ClickNext();
    displayer->ClickNext();
    StepSeconds(0.35f);
    EXPECT_EQ(Selected(), behind->gameObject());
}

// Input maps can be held off by several owners at once. The dialogue releases only its own hold
// when it ends, and a map comes back once no owner holds it.
TEST_F(DialogueDisplayerTest, InputStaysLockedWhileShownAndOtherHoldersAreRespected) {
    Raise(Dialogue("Guard", 1));
    // Something behind the dialogue switches the maps on: undone next frame.
    InputManager::Instance()->ToggleInputs(true);
    InputManager::Instance()->ToggleAllInputs(true, true);
    Step();
    EXPECT_FALSE(MapOn("Ingame"));
    EXPECT_FALSE(MapOn("UI"));

    // Another panel holds "Ingame" off: the dialogue's end leaves it off.
    GameObject* shop = GameObject::Create("ShopPanel");
    PopupInputs::SetIngame(false, shop);
    displayer->ClickNext();
    displayer->ClickNext();
    // Outlasts the dialogue's own wait, so a map that is off now is off because of the other
    // panel. UI has no such holder and is on again.
    StepSeconds(0.5f);
    EXPECT_FALSE(MapOn("Ingame"));
    EXPECT_TRUE(MapOn("UI"));
    // The same object that took the hold has to release it, and the map comes back at once,
    // without a delay.
    PopupInputs::SetIngame(true, shop);
    EXPECT_TRUE(MapOn("Ingame"));
}

// The follow-up is raised from inside the click that ends the opening dialogue, so NewDialogue
// runs while ClickNext is still ending the old one. What the ending does afterwards must not undo
// the new dialogue.
TEST_F(DialogueDisplayerTest, ADialogueRaisedRightAfterAnEndKeepsInputLockedAndThePanelShown) {
    DialogueSO* followUp = Dialogue("FollowUp", 1);
    // The first dialogue's callback raises the next one, as the story does.
    Raise(Dialogue("Opening", 1), [&] { Raise(followUp); });
    Step(2);
    displayer->ClickNext();
    displayer->ClickNext();
    EXPECT_EQ(displayer->currentDialogue, followUp);
    // Passes both the wait for input and the time the popup needs to close. If either were still
    // pending from the first end, it would show here as unlocked input or a closing panel.
    StepSeconds(1.0f);
    EXPECT_TRUE(displayer->active);
    EXPECT_FALSE(MapOn("Ingame"));
    EXPECT_TRUE(popup->IsDisplayingFull());
}

// Replacing a dialogue and ending one both have to release the audio instance, or instances would
// pile up with each conversation. Two dialogues give two creations; the replacement releases the
// first and the end releases the second.
TEST_F(DialogueDisplayerTest, OneGruntInstanceAtATime) {
    auto& rec = AudioEngine::Recorder();
    rec.Clear();
    const char* path = "event:/SFX/TestGrunt";
    Raise(Dialogue("A", 1));
    Raise(Dialogue("B", 1));  // A's grunt is let go
    EXPECT_EQ(rec.Count("create", path), 2u);
    EXPECT_EQ(rec.Count("release", path), 1u);
    displayer->ClickNext();
    displayer->ClickNext();
    EXPECT_EQ(rec.Count("release", path), 2u);
    EXPECT_FALSE(displayer->gruntSounds.isValid());
}

// Without a channel the tester logs a warning and raises nothing. With one, the data travels from
// tester to channel to listener to displayer.
TEST_F(DialogueDisplayerTest, TheTesterRaisesItsDialogueThroughTheChannel) {
    auto* tester = GameObject::Create("Tester")->AddComponent<game::DialogueTester>();
    tester->dialogue = Dialogue("Tested", 1);
    tester->TriggerDialogue();
    EXPECT_TRUE(log().Contains(LogLevel::Warning, "TriggerDialogue is not assigned in the inspector."));
    EXPECT_FALSE(displayer->active);

    auto* channel = AssetRegistry::Get().Create<game::DialogueGameEvent>("DialogueChannel");
    using Listener = game::TypedGameEventListener<std::shared_ptr<DialogueEventData>>;
    // The listener needs its Event before it wakes, since that is the channel it listens to.
    // Response is only used when an event arrives, so it may be set afterwards, as long as that is
    // before the trigger.
    world().BeginDeferAwake();
    auto* listener = displayer->gameObject()->AddComponent<Listener>();
    listener->Event = channel;
    world().EndDeferAwake();
    listener->Response = [this](std::shared_ptr<DialogueEventData> d) { displayer->NewDialogue(std::move(d)); };
    tester->triggerDialogue = channel;
    tester->TriggerDialogue();
    EXPECT_TRUE(displayer->active);
    EXPECT_EQ(displayer->currentDialogue, tester->dialogue);
}

}  // namespace
