/*
 * Covers popups, popup texts, tabs, queued notifications and canvas fades, with time stepped by
 * hand. The fixture supplies a canvas, an event system and a button that lies behind the popups;
 * helpers build panels with their flags set before they wake. Opening a popup can freeze time,
 * pause audio, switch inputs off and move the selection, and the tests check that closing or
 * destroying it gives these back. Time scale, audio pause and the PopupInputs switches are global
 * state shared by the popups, so the order in which popups close matters. Popups animate in real
 * time, while the notification queue waits in game time.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/Audio/AudioManager.h"
#include "game/Managers/TimeScaleOwner.h"
#include "game/UI/CanvasFader.h"
#include "game/UI/NotificationManager.h"
#include "game/UI/Popup.h"
#include "game/UI/PopupInputs.h"
#include "game/UI/PopupText.h"
#include "game/UI/TabManager.h"
#include "support/TestWorld.h"

using namespace engine;
using game::Popup;
using game::PopupInputs;
using game::TimeScaleOwner;

namespace {

// The tab tests build on this fixture as well, so changes to its canvas or to MakePopup reach them
// too.
class PopupTest : public testing_support::TestWorld {
protected:
    GameObject* root = nullptr;
    EventSystem* events = nullptr;
    Button* behind = nullptr;

    PopupTest() {
        root = GameObject::Create("Canvas");
        root->AddComponent<Canvas>();
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        // This button stands for whatever was selected before a popup opened, so a test can see
        // whether the selection comes back to it.
        behind = Control("Behind", root->transform());
    }
    Button* Control(const std::string& name, Transform* parent) {
        GameObject* go = GameObject::Create(name, parent);
        RectTransform::Ensure(go);
        go->AddComponent<Image>();
        return go->AddComponent<Button>();
    }
    // A panel with its canvas group, a button inside, and the given flags.
    Popup* MakePopup(const std::string& name, bool freeze, Button** inner = nullptr) {
        // Popup is added before its flags and firstSelected are set, so waking is held back until
        // the panel is complete.
        world().BeginDeferAwake();
        GameObject* go = GameObject::Create(name, root->transform());
        RectTransform::Ensure(go);
        go->AddComponent<CanvasGroup>();
        Button* b = Control(name + "Button", go->transform());
        auto* p = go->AddComponent<Popup>();
        p->freezeTimeScale = freeze;
        p->disableInputsWhenOpen = true;
        p->disableCloseInputWhenOpen = true;
        p->firstSelected = b->gameObject();
        world().EndDeferAwake();
        if (inner) *inner = b;
        return p;
    }
    GameObject* Selected() { return events->currentSelectedGameObject(); }
};

}  // namespace

TEST_F(PopupTest, OpensAndClosesInRealTimeWhileFrozen) {
    Popup* p = MakePopup("Shop", true);
    int opened = 0, closed = 0;
    p->OnOpenedPopup = [&] { ++opened; };
    p->OnClosedPopup = [&] { ++closed; };
    // A rest height other than zero shows that the slide is measured from the panel's own position
    // and not from the origin.
    p->panelTransform->localPosition = {0, 20, 0};
    p->Display();
    EXPECT_TRUE(p->IsDisplaying());
    // A popup counts as displaying from the call itself, but its controls stay dead until the 0.25
    // s fade has finished.
    EXPECT_FALSE(p->canvasGroup->interactable);
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_TRUE(game::AudioManager::IsPaused());
    Step(8);  // 0.125 s
    // The slide starts 300 below rest and takes 0.5 s, slowing towards the end. After 0.125 s a
    // quarter of the time is gone, and the remaining offset is 300 * 0.75 * 0.75 = 300 * 0.5625.
    EXPECT_FLOAT_EQ(p->panelTransform->localPosition.y, 20 - 300 * 0.5625f);
    Step(8);  // 0.25 s: fade done, slide still going
    EXPECT_TRUE(p->IsDisplayingFull());
    EXPECT_TRUE(p->canvasGroup->interactable);
    EXPECT_EQ(opened, 1);
    // The 16 further frames bring the total to 32, or 0.5 s, where the slide ends exactly at rest.
    Step(16);
    EXPECT_FLOAT_EQ(p->panelTransform->localPosition.y, 20.0f);
    p->Hide();
    EXPECT_TRUE(p->IsDisplaying());
    EXPECT_TRUE(p->canvasGroup->interactable);  // still live while it fades out
    Step(16);
    EXPECT_FALSE(p->IsDisplaying());
    EXPECT_FALSE(p->canvasGroup->blocksRaycasts);
    // Closing moves the panel 100 below its rest height, 20 - 100 = -80, within the same 0.25 s as
    // the fade.
    EXPECT_FLOAT_EQ(p->panelTransform->localPosition.y, -80.0f);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(game::AudioManager::IsPaused());
}

// Two stacked freezing popups, closed in either order.
TEST_F(PopupTest, StackedFreezingPopupsRestoreOnlyWhenTheLastCloses) {
    for (bool innerFirst : {true, false}) {
        // Drops freezes that may be left over, so that each pass starts with time running.
        TimeScaleOwner::ReleaseAll();
        behind->Select();
        Button *bA = nullptr, *bB = nullptr;
        Popup* a = MakePopup("A", true, &bA);
        Popup* b = MakePopup("B", true, &bB);
        a->Display();
        // Twenty frames are 0.3125 s, enough for the 0.25 s fade to finish but not for the whole
        // slide.
        Step(20);
        EXPECT_EQ(Selected(), bA->gameObject());
        b->Display();
        Step(20);
        EXPECT_EQ(Selected(), bB->gameObject());
        EXPECT_EQ(Time::timeScale, 0.0f);
        EXPECT_FALSE(PopupInputs::IngameOn());
        EXPECT_FALSE(PopupInputs::CloseOn());

        Popup* first = innerFirst ? b : a;
        Popup* second = innerFirst ? a : b;
        // Whichever popup closes first, the other still holds the freeze and the two switches, so
        // nothing may change back yet.
        first->Hide();
        Step(20);
        EXPECT_EQ(Time::timeScale, 0.0f) << "innerFirst=" << innerFirst;
        EXPECT_FALSE(PopupInputs::IngameOn());
        EXPECT_FALSE(PopupInputs::CloseOn());
        second->Hide();
        Step(20);
        EXPECT_EQ(Time::timeScale, 1.0f);
        EXPECT_TRUE(PopupInputs::IngameOn());
        EXPECT_TRUE(PopupInputs::CloseOn());
        if (innerFirst) {
            // B restored A's button, then A restored what was selected before it.
            EXPECT_EQ(Selected(), behind->gameObject());
        } else {
            // Closing A first restored the old selection; B then put back A's button.
            EXPECT_EQ(Selected(), bA->gameObject());
        }
        // The popups of this pass are removed before the next one makes its own pair; the frame
        // after that lets the destruction take effect.
        Destroy(a->gameObject());
        Destroy(b->gameObject());
        Step(1);
    }
}

TEST_F(PopupTest, ClosingNeverUndoesAFreezeSomethingElseHolds) {
    Popup* p = MakePopup("Pause", true);
    int gameOver = 0;
    p->Display();
    Step(20);
    // The address of a local variable serves as the holder's identity. Freeze and Release must be
    // given the same address, and here both happen while the variable is alive.
    TimeScaleOwner::Freeze(&gameOver, "game over");
    p->Hide();
    Step(20);
    EXPECT_EQ(Time::timeScale, 0.0f);
    // Releasing the last holder restores the time scale at once, without a frame in between.
    TimeScaleOwner::Release(&gameOver);
    EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST_F(PopupTest, ReopeningWhileClosingSkipsTheCloseEnd) {
    Popup* p = MakePopup("Info", true);
    int closed = 0;
    p->OnClosedPopup = [&] { ++closed; };
    p->Display();
    Step(20);
    p->Hide();
    // Four frames are 0.0625 s, a quarter of the way through the close.
    Step(4);
    p->Display();
    // Forty frames are 0.625 s, well past the moment when the interrupted close would have ended.
    // If its end step were still pending, it would raise closed and let go of the freeze under an
    // open popup.
    Step(40);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(p->IsDisplayingFull());
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_FALSE(PopupInputs::IngameOn());
    p->Hide();
    Step(20);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_TRUE(PopupInputs::IngameOn());
    EXPECT_TRUE(PopupInputs::CloseOn());
}

TEST_F(PopupTest, RetoggleAndDisableAndIgnoredSelection) {
    Popup* p = MakePopup("Toggle", false);
    p->closeOnRetoggle = true;
    p->Display();
    Step(20);
    p->Display();  // shown: closes
    Step(20);
    EXPECT_FALSE(p->IsDisplaying());
    // With Disable set, Display returns without opening anything.
    p->Disable = true;
    p->Display();
    EXPECT_FALSE(p->IsDisplaying());
    p->Disable = false;

    // ignoreSelected set around a Hide (as the shop does): the selection is left alone.
    behind->Select();
    p->closeOnRetoggle = false;
    p->Display();
    Step(20);
    GameObject* inside = Selected();
    p->ignoreSelected = true;
    p->Hide();
    // The flag is cleared right after Hide, while the panel is still fading. The selection must
    // still be unchanged when the fade ends, so whether to restore it has to be decided inside
    // Hide and not at the end of the close.
    p->ignoreSelected = false;
    EXPECT_EQ(Selected(), inside);
    Step(20);
    EXPECT_EQ(Selected(), inside);
}

TEST_F(PopupTest, DestroyedWhileOpenLetsTimeAndInputsGo) {
    Popup* p = MakePopup("Doomed", true);
    p->Display();
    // Two frames in, the popup is still opening, so neither Hide nor the normal end of a close
    // ever runs. The destruction itself has to release time, inputs and audio.
    Step(2);
    Destroy(p->gameObject());
    Step(1);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_TRUE(PopupInputs::IngameOn());
    EXPECT_TRUE(PopupInputs::CloseOn());
    EXPECT_FALSE(game::AudioManager::IsPaused());
}

TEST_F(PopupTest, OpeningAPopupTextClosesTheOtherAndPopupsCloseIt) {
    auto makeText = [&](const std::string& name) {
        world().BeginDeferAwake();
        GameObject* go = GameObject::Create(name, root->transform());
        RectTransform::Ensure(go);
        go->AddComponent<CanvasGroup>();
        auto* t = go->AddComponent<game::PopupText>();
        world().EndDeferAwake();
        return t;
    };
    auto* t1 = makeText("Tip1");
    auto* t2 = makeText("Tip2");
    t1->Display();
    Step(40);
    EXPECT_EQ(game::PopupText::CurrentPopupText(), t1);
    EXPECT_FLOAT_EQ(t1->transform()->localScale.x, 1.0f);
    // Opening the second text makes it the current one at once, while the first still needs time
    // to shrink to scale 0. That is why the state of t1 is checked 40 frames later.
    t2->Display();
    EXPECT_EQ(game::PopupText::CurrentPopupText(), t2);
    Step(40);
    EXPECT_FALSE(t1->IsDisplaying());
    EXPECT_FLOAT_EQ(t1->transform()->localScale.x, 0.0f);
    Popup* p = MakePopup("Any", false);
    p->Display();
    Step(20);
    p->Hide();
    // The current text is already cleared when Hide returns; the frames that follow let t2 finish
    // closing.
    EXPECT_EQ(game::PopupText::CurrentPopupText(), nullptr);
    Step(40);
    EXPECT_FALSE(t2->IsDisplaying());
}

// ---------------------------------------------------------------- tabs

namespace {
// Adds a tab bar on top of the popup fixture, with one content group per tab at the same index in
// contents and tabs.
class TabTest : public PopupTest {
protected:
    game::TabManager* manager = nullptr;
    std::vector<game::Tab*> tabs;
    std::vector<CanvasGroup*> contents;
    game::BoolVariable* forward = nullptr;
    game::BoolVariable* back = nullptr;
    int raised = 0;

    // Creates the bar with its tabs and contents and wires the two input variables. The count must
    // be at least 1, because the first tab becomes the starting one. Waking is deferred so that
    // the manager sees a full tabList and its startingTab.
    void Build(int count) {
        forward = AssetRegistry::Get().Create<game::BoolVariable>("UIForward");
        back = AssetRegistry::Get().Create<game::BoolVariable>("UIBack");
        world().BeginDeferAwake();
        GameObject* host = GameObject::Create("Tabs", root->transform());
        manager = host->AddComponent<game::TabManager>();
        manager->buttonNavigation = true;
        manager->uiForwardInput = forward;
        manager->uiBackInput = back;
        manager->onChangeTabResponse = [this] { ++raised; };
        for (int i = 0; i < count; ++i) {
            GameObject* content = GameObject::Create("Content" + std::to_string(i), root->transform());
            RectTransform::Ensure(content);
            auto* group = content->AddComponent<CanvasGroup>();
            contents.push_back(group);
            GameObject* button = GameObject::Create("Tab" + std::to_string(i), host->transform());
            RectTransform::Ensure(button);
            auto* img = button->AddComponent<Image>();
            auto* tab = button->AddComponent<game::Tab>();
            tab->tabContent.push_back(game::TabContent{group, {}, 0, {}, false});
            tab->tabImage = img;
            // The select types are flags joined with a bitwise or, so a tab changes both its
            // sprite and its alpha when the selection moves.
            tab->selectType = game::Tab::Image | game::Tab::Alpha;
            tab->selectedImage = "tab-on";
            tab->unselectedImage = "tab-off";
            tab->unselectedAlpha = 0.25f;
            tabs.push_back(tab);
            manager->tabList.push_back(tab);
        }
        manager->startingTab = tabs[0];
        world().EndDeferAwake();
    }
    // Holds the input true for one frame, then puts it back to false so that the next Press is a
    // change again.
    void Press(game::BoolVariable* v) {
        v->SetValue(true);
        Step(1);
        v->SetValue(false);
    }
    // Returns the index of the content at full alpha, or -1 when there is none, and fails the test
    // if two are shown together. It compares with exactly 1, so a partly faded content would not
    // count.
    int Shown() {
        int shown = -1;
        for (size_t i = 0; i < contents.size(); ++i)
            if (contents[i]->alpha == 1.0f) {
                EXPECT_EQ(shown, -1) << "two contents shown";
                shown = static_cast<int>(i);
            }
        return shown;
    }
};
}  // namespace

TEST_F(TabTest, SteppingWrapsSkipsHiddenTabsAndMarksTheSelectedOne) {
    Build(4);
    Step(1);
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(tabs[0]->tabImage->sprite, "tab-on");
    EXPECT_EQ(tabs[1]->tabImage->sprite, "tab-off");
    EXPECT_FLOAT_EQ(tabs[1]->tabImage->color.a, 0.25f);
    // Tab 2 is hidden before any stepping, so going forward from tab 1 has to land on tab 3.
    tabs[2]->gameObject()->SetActive(false);
    Press(forward);
    EXPECT_EQ(Shown(), 1);
    Press(forward);
    EXPECT_EQ(Shown(), 3);  // the hidden tab is skipped
    Press(forward);
    EXPECT_EQ(Shown(), 0);  // wraps
    Press(back);
    EXPECT_EQ(Shown(), 3);
    // The four presses went to 1, 3, 0 and 3. A count of exactly 4 also shows that selecting the
    // starting tab does not raise the response.
    EXPECT_EQ(raised, 4);
    // A click on a tab does not move the stepping index.
    manager->ChangeTab(tabs[1]);
    EXPECT_EQ(Shown(), 1);
    // The stepping index is still at 3 from the last press, so forward wraps to 0. Counting from
    // the clicked tab 1 would have led to 3 instead.
    Press(forward);
    EXPECT_EQ(Shown(), 0);
    // Changing to the current tab does nothing.
    int before = raised;
    manager->ChangeTab(tabs[0]);
    EXPECT_EQ(raised, before);
}

TEST_F(TabTest, PopupEnablesItsTabManagerOnlyWhileOpen) {
    Build(2);
    Popup* p = MakePopup("Panel", false);
    p->tabManager = manager;
    // The manager is switched off before its first frame, so even the starting tab has not been
    // shown when the popup opens.
    manager->SetEnabled(false);
    Step(1);
    Press(forward);
    EXPECT_EQ(Shown(), -1);  // never started, never stepped
    // Opening enables the manager, and the starting tab is visible straight away, without a frame
    // in between.
    p->Display();
    EXPECT_EQ(Shown(), 0);
    Press(forward);
    EXPECT_EQ(Shown(), 1);
    p->Hide();
    Step(20);
    // After the close the manager no longer listens, so the press leaves tab 1 showing.
    Press(forward);
    EXPECT_EQ(Shown(), 1);
}

// ---------------------------------------------------------------- notifications and faders

TEST_F(PopupTest, NotificationQueueShowsOneAtATime) {
    Popup* banner = MakePopup("Banner", false);
    // A notification should not take the selection away from the player, so the button that
    // MakePopup assigned is cleared.
    banner->firstSelected.Reset();
    GameObject* host = GameObject::Create("Notifications");
    auto* nm = host->AddComponent<game::NotificationManager>();
    nm->popup = banner;
    auto* label = GameObject::Create("Label", banner->transform())->AddComponent<Text>();
    nm->text = label;
    // Three notifications are queued before the first frame; the first is shown then and the
    // others wait their turn.
    nm->NewNotification({"One", "", "", false, nullptr});
    nm->NewNotification({"Two", "second line", "", false, nullptr});
    nm->NewNotification({"Three", "", "", true, nullptr});
    Step(1);
    EXPECT_EQ(label->text, "One");
    EXPECT_TRUE(banner->IsDisplaying());
    // 3 s shown, the 0.25 s close and a 0.25 s gap: 3.5 s per notification.
    StepSeconds(3.0f);
    EXPECT_EQ(label->text, "One");
    // At 3.25 s the banner has closed, and the gap before the next text is still running.
    StepSeconds(0.25f);
    EXPECT_FALSE(banner->IsDisplaying());
    StepSeconds(0.25f);
    EXPECT_EQ(label->text, "Two\nsecond line");
    // Another full 3.5 s turn brings the clock to 7 s and the third text; at 10.5 s the queue is
    // empty and the sequence has ended.
    StepSeconds(3.5f);
    EXPECT_EQ(label->text, "Three");
    StepSeconds(3.5f);
    EXPECT_FALSE(banner->IsDisplaying());
    EXPECT_TRUE(nm->notificationsQueue.empty());
    EXPECT_FALSE(nm->notificationSequence.IsActive());
    // Game time: a frozen game holds the queue.
    TimeScaleOwner::Freeze(this);
    // Under the freeze the notification still opens, because popups animate in real time. Its 3 s
    // of showing are counted in game time, so even 10 s of frames do not close it.
    nm->DebugDisplayNotification();
    Step(1);
    EXPECT_EQ(label->text, "Test Notification");
    StepSeconds(10);
    EXPECT_TRUE(banner->IsDisplaying());
}

TEST_F(PopupTest, CanvasFaderFullRunAndCutOffFadeOut) {
    GameObject* go = GameObject::Create("Added", root->transform());
    RectTransform::Ensure(go);
    go->AddComponent<CanvasGroup>();
    auto* f = go->AddComponent<game::CanvasFader>();
    f->scaleOut = true;
    f->endingScale = 0.5f;
    int starts = 0, ends = 0;
    auto s1 = f->OnFadeOutStart.Subscribe([&] { ++starts; });
    auto s2 = f->OnFadeOutEnd.Subscribe([&] { ++ends; });
    f->PlayFull();
    EXPECT_EQ(starts, 1);  // set up with the sequence
    StepSeconds(0.5f);
    EXPECT_TRUE(f->IsActive());
    StepSeconds(2.0f);
    EXPECT_TRUE(f->IsActive());
    // The full run is still active at 2.5 s and over by 3 s, by which time the end event has fired
    // once and the scale has reached endingScale.
    StepSeconds(0.5f);
    EXPECT_EQ(f->canvasGroup->alpha, 0.0f);
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(go->transform()->localScale.x, 0.5f);

    f->ForceFade(false);
    EXPECT_FLOAT_EQ(go->transform()->localScale.x, 0.5f);  // endingScale, not zero
    // Brings the canvas back to the shown state, so that the next PlayOut has a real fade to run
    // and to be cut off.
    f->ForceFade(true);
    int done = 0;
    f->PlayOut([&] { ++done; });
    Step(4);
    // Killing the tweens of the canvas group stops the fade after four frames. The callback must
    // still run, once and at once, or a caller waiting for the end of the fade would hang.
    Tweens::Kill(f->canvasGroup.Get());  // something cuts the fade off
    EXPECT_EQ(done, 1);
    f->PlayOut([&] { ++done; });
    // Destroying the object in the middle of a fade has to run the callback as well. It refers to
    // the local done, which therefore has to outlive the fader.
    Destroy(go);
    Step(1);
    EXPECT_EQ(done, 2);
}
