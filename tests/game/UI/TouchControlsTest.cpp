/*
 * Exercises the touch side of the interface: the repeating hold button, swipes, hold-to-confirm,
 * tutorial prompts, and the HUD's switching between touch, keyboard and gamepad. The smaller parts
 * are built by hand and driven by direct calls, with frames stepped between them. The HUD tests
 * load the game's content, build the whole HUD and feed it scripted input, then look at which
 * objects are active, what the prompts say and where the stick is drawn. A stored preference can
 * force the touch controls on, so those tests clear it before building the HUD and again when they
 * have used it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/input/OnScreenJoystick.h"
#include "game/Input/InputManager.h"
#include "game/Settings/GameSettings.h"
#include "game/Settings/SettingsManager.h"
#include "game/UI/JoystickToggler.h"
#include "game/Input/TextToInputIcon.h"
#include "game/Events/GameEvent.h"
#include "game/Templates/HudTemplate.h"
#include "game/UI/AbilityButton.h"
#include "game/UI/DeviceSpecific.h"
#include "game/UI/HoldButton.h"
#include "game/UI/InputHold.h"
#include "game/UI/SwipeDetection.h"
#include "game/UI/TutorialInputChecker.h"
#include "game/UI/TutorialInputText.h"
#include "game/UI/UISwitcher.h"
#include "game/Generation/SpecialRooms/TutorialRoom.h"
#include "engine/input/InputAction.h"
#include "game/Variables/BoolVariable.h"
#include "support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using game::HoldButton;

// The hold button tests count frames, so they step at 60 per second; a delay of 0.5 s is then 30
// frames.
constexpr float k60 = 1.0f / 60.0f;

// Holds one ramping button on a canvas and notes the frame of each registration, so that tests can
// measure the gaps between repeats.
class HoldButtonTest : public testing_support::TestWorld {
protected:
    HoldButton* button = nullptr;
    std::vector<int> registered;  // frame numbers
    int frame = 0;
    engine::PointerEventData pointer;
    game::BoolVariable* submit = engine::AssetRegistry::Get().Create<game::BoolVariable>("Submit");

    HoldButtonTest() {
        auto* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        // Keeps the button from waking until its image, submit variable and callback are assigned.
        world().BeginDeferAwake();
        auto* go = GameObject::Create("Hold", canvas->transform());
        auto* face = go->AddComponent<engine::Image>();
        button = go->AddComponent<HoldButton>();
        button->buttonImage = face;
        button->rampUp = true;
        button->submitInput = submit;
        button->onRegister = [this] { registered.push_back(frame); };
        world().EndDeferAwake();
        // One frame lets the button wake and start before a test presses it, so frame is already 1
        // when the test body begins.
        Run(1);
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Counted before the step, so a callback fired during it records the number of the
            // frame being run.
            ++frame;
            Step(1, k60);
        }
    }
};

TEST_F(HoldButtonTest, AHeldRampSettlesAtItsEndDelay) {
    button->OnPointerDown(pointer);
    const int pressed = frame;
    // Four seconds run past the three-second ramp, so the last repeats in the list all come at the
    // final delay.
    Run(60 * 4);
    ASSERT_GE(registered.size(), 3u);
    EXPECT_EQ(registered[0], pressed + 2) << "the frame after the press is first seen";
    // The first gap is the longest, as the ramp begins at 0.5 s and shortens while the button is
    // held.
    EXPECT_EQ(registered[1] - registered[0], 30) << "0.5 s at the start of the ramp";
    // Past 3 s each repeat waits the curve's end value, 0.025 s: two frames at 60 fps.
    for (size_t i = registered.size() - 5; i + 1 < registered.size(); ++i) EXPECT_EQ(registered[i + 1] - registered[i], 2);
}

TEST_F(HoldButtonTest, APressWithinTheLastDelayWaitsForItsRest) {
    button->OnPointerDown(pointer);
    // Two frames are just enough for the first registration, which starts the 0.5 s delay.
    Run(2);
    ASSERT_EQ(registered.size(), 1u);
    button->OnPointerUp(pointer);
    Run(10);
    button->OnPointerDown(pointer);
    Run(40);
    ASSERT_EQ(registered.size(), 2u);
    // The second press comes 10 frames after the first registration and registers 20 frames later,
    // when the original 30 are up. Releasing and pressing again therefore cannot beat the repeat
    // delay.
    EXPECT_EQ(registered[1] - registered[0], 30) << "the 0.5 s delay runs on through the release";
}

TEST_F(HoldButtonTest, GoingInactiveWhileHeldReleasesAndFades) {
    button->OnPointerDown(pointer);
    Run(3);
    EXPECT_TRUE(button->Down());
    // The pointer is still down here. Deactivating clears the held state at once, without waiting
    // for a frame, while the image takes some frames to fade.
    button->SetActive(false);
    EXPECT_FALSE(button->Down());
    // Fifteen frames, a quarter of a second, are enough for the fade to reach its inactive alpha
    // of 0.33.
    Run(15);
    EXPECT_NEAR(button->GetImage()->color.a, 0.33f, 1e-4f);
    size_t before = registered.size();
    Run(60);
    EXPECT_EQ(registered.size(), before) << "the held pointer does not start a new press";
}

TEST_F(HoldButtonTest, AGamepadSubmitRegistersAtOnceButHonoursActive) {
    engine::BaseEventData e;
    // The button is selected first, as a gamepad's submit has no pointer position and goes to the
    // selected element.
    button->OnSelect(e);
    button->SetActive(false);
    submit->value = true;
    Run(5);
    EXPECT_TRUE(registered.empty()) << "an inactive button ignores the submit";
    // The submit is still held from before, and reactivating the button lets it register on the
    // very next frame, one sooner than a pointer press.
    button->SetActive(true);
    Run(1);
    EXPECT_EQ(registered.size(), 1u) << "registers on its first frame";
    submit->value = false;
    Run(2);
    EXPECT_FALSE(button->Down());
}

class TouchPartsTest : public testing_support::TestWorld {};

TEST_F(TouchPartsTest, SwipesReportWholeStepsPastTheResistance) {
    auto* swipe = GameObject::Create("Swipe")->AddComponent<game::SwipeDetection>();
    struct Case { Vector2 to; Vector2 dir; };
    // Each axis is judged alone and gives only -1, 0 or 1. For (80, 150) the 80 is within the
    // resistance and the 150 is past it, so the result is (0, 1); -300 gives -1 and not a larger
    // step.
    for (Case c : {Case{{80, 150}, {0, 1}}, Case{{60, -90}, {0, 0}}, Case{{-300, 120}, {-1, 1}}, Case{{101, 0}, {1, 0}}})
        EXPECT_EQ(swipe->Direction({0, 0}, c.to), c.dir) << c.to.x << "," << c.to.y;
    EXPECT_EQ(game::SwipeDetection::Instance(), swipe);
    // The subscription is still held when the detector is destroyed, so it is released only after
    // the event it belongs to has gone.
    auto sub = swipe->SwipePerformed.Subscribe([](Vector2) {});
    world().Destroy(swipe->gameObject());
    Step();
    EXPECT_EQ(game::SwipeDetection::Instance(), nullptr) << "a destroyed detector is no longer the instance";
}

TEST_F(TouchPartsTest, HoldToConfirmFillsDrainsAndIsFullAtOnceWithoutADuration) {
    auto* input = engine::AssetRegistry::Get().Create<game::BoolVariable>("Held");
    auto* hold = GameObject::Create("Hold")->AddComponent<game::InputHold>();
    hold->inputActive = input;
    hold->holdDuration = 1;
    int fired = 0;
    hold->TriggerEvent = [&] { ++fired; };
    input->value = true;
    StepSeconds(0.5f);
    // Progress grows by elapsed time over holdDuration, so half of one second gives 0.5. The
    // tolerance leaves room for about a frame of difference.
    EXPECT_NEAR(hold->Progress(), 0.5f, 0.02f);
    input->value = false;
    StepSeconds(0.25f);
    EXPECT_NEAR(hold->Progress(), 0.25f, 0.02f) << "drains at the same rate";
    EXPECT_EQ(fired, 0);
    // The input was released above and stays so: with no duration to wait for, progress is full
    // and the trigger fires on the next frame without a hold.
    hold->holdDuration = 0;
    hold->disableOnTrigger = true;
    Step();
    EXPECT_FLOAT_EQ(hold->Progress(), 1);
    EXPECT_EQ(fired, 1);
    Step(3);
    EXPECT_EQ(fired, 1) << "disabled once triggered";
}

TEST_F(TouchPartsTest, AfterTheTutorialRoomEndsChecksEnableTheActionButShowNoPrompt) {
    engine::InputAction action;
    action.name = "Dash";
    auto* panel = GameObject::Create("Prompt");
    auto* text = panel->AddComponent<game::TutorialInputText>();
    text->canvasGroup = panel->AddComponent<engine::CanvasGroup>();
    // Starts hidden, so the alpha of 1 seen later can come only from StartChecking.
    text->canvasGroup->alpha = 0;
    auto* checker = GameObject::Create("Check")->AddComponent<game::TutorialInputChecker>();
    checker->action = &action;
    checker->tutorialInputText = text;
    // Enabled beforehand so the check below shows that the room's start turned it off, rather than
    // that it had never been on.
    action.Enable();
    game::TutorialRoom::OnTutorialRoomInitStatic.Invoke();
    EXPECT_FALSE(action.enabled()) << "off until its step";
    checker->StartChecking();
    EXPECT_TRUE(action.enabled());
    EXPECT_FLOAT_EQ(text->canvasGroup->alpha, 1);
    game::TutorialRoom::OnTutorialRoomEndStatic.Invoke();
    EXPECT_FLOAT_EQ(text->canvasGroup->alpha, 0);
    // Switched off by hand, so the next StartChecking has to enable it again. After the room's end
    // it still does so, but leaves the prompt hidden.
    action.Disable();
    checker->StartChecking();
    EXPECT_TRUE(action.enabled());
    EXPECT_FLOAT_EQ(text->canvasGroup->alpha, 0);
}

// Runs the HUD as the game builds it. The content is loaded first because the template takes its
// parts from the registry, and the input manager exists before the HUD that reacts to it.
class TouchHudTest : public testing_support::TestWorld {
protected:
    engine::ScriptedInput in;
    game::HudTemplate::Hud hud;
    TouchHudTest() {
        LoadGameContent();
        // The preference is stored outside the test world, so a value left behind would show the
        // touch controls from the start.
        engine::Prefs::DeleteKey(game::DeviceSpecific::TouchControlsPreference);
        game::InputManager::CreateDefault(GameObject::Create("Input"));
        hud = game::HudTemplate::Build(game::HudTemplate::Content::FromRegistry());
        Step(2);
    }
    // Reads the root's own active flag, which is what the switch sets, regardless of its parents.
    bool TouchShown() const { return hud.touchRoot->gameObject()->activeSelf(); }
};

TEST_F(TouchHudTest, AMouseTouchShowsTheTouchControlsAKeyHidesThemThePreferenceShowsThem) {
    EXPECT_FALSE(TouchShown()) << "the keyboard scheme at start";
    // A mouse click counts as a touch here, so the touch scheme can be reached without a
    // touchscreen.
    in.Press("<Mouse>/leftButton");
    Step(3);
    in.Release("<Mouse>/leftButton");
    Step();
    EXPECT_TRUE(TouchShown());
    for (auto* a : hud.abilities) EXPECT_TRUE(a->gameObject()->activeInHierarchy()) << "ability buttons stay";
    in.Press("<Keyboard>/k");
    Step(3);
    in.Release("<Keyboard>/k");
    EXPECT_FALSE(TouchShown());
    // The preference wins over the keyboard scheme still in use, but only once SetInput has read
    // it again.
    engine::Prefs::SetInt(game::DeviceSpecific::TouchControlsPreference, 1);
    hud.touchSwitch->SetInput();
    EXPECT_TRUE(TouchShown());
    engine::Prefs::DeleteKey(game::DeviceSpecific::TouchControlsPreference);
}

TEST_F(TouchHudTest, TheSwitcherFollowsTheSchemeNotTheTouchscreensPresence) {
    auto* root = GameObject::Create("Roots");
    // Each root needs a RectTransform, as the switcher's fields hold that type rather than the
    // object.
    auto make = [root](const char* n) { return engine::RectTransform::Ensure(GameObject::Create(n, root->transform())); };
    auto* sw = root->AddComponent<game::UISwitcher>();
    sw->mobileRoot = make("Mobile");
    sw->desktopRoot = make("Desktop");
    sw->controllerRoot = make("Pad");
    in.Press("<Keyboard>/k");
    Step(3);
    // Called by hand because the key may have brought no change of scheme since the start. The
    // gamepad press below does change it, and the switcher must follow without a call.
    sw->SetInput();
    EXPECT_TRUE(sw->desktopRoot->gameObject()->activeSelf()) << "a touchscreen exists on every desktop";
    EXPECT_FALSE(sw->mobileRoot->gameObject()->activeSelf());
    in.Press("<Gamepad>/buttonSouth");
    Step(3);
    EXPECT_TRUE(sw->controllerRoot->gameObject()->activeSelf());
    EXPECT_FALSE(sw->desktopRoot->gameObject()->activeSelf());
}

// Each prompt shows the glyph of its action for the device used last, and
// nothing for touch, where the buttons themselves are pressed.
TEST_F(TouchHudTest, PromptsShowTheLastUsedDevicesGlyph) {
    // Guards the indexing below, where entry 0 is the dash prompt and entry 2 the blast prompt.
    ASSERT_EQ(hud.abilityPrompts.size(), 3u);
    ASSERT_NE(hud.holdPrompt, nullptr);
    auto shown = [](game::TextToInputIcon* p) { return p->text->text; };
    // Begins on the keyboard so that the first case, the gamepad, is a real change of device.
    in.Press("<Keyboard>/k");
    Step(3);
    in.Release("<Keyboard>/k");
    Step();
    struct Case {
        const char* press;
        const char* dash;
        const char* blast;
    };
    const Case cases[] = {
        {"<Gamepad>/buttonSouth", "Gamepad_buttonEast", "Gamepad_rightShoulder"},
        {"<Keyboard>/k", "Keyboard_space", "Keyboard_q"},
    };
    for (const Case& c : cases) {
        in.Press(c.press);
        Step(3);
        in.Release(c.press);
        Step();
        // Looks for the glyph's name inside the text, so the markup around it may change without
        // breaking the test.
        EXPECT_NE(shown(hud.abilityPrompts[0]).find(c.dash), std::string::npos) << c.press << ": " << shown(hud.abilityPrompts[0]);
        EXPECT_NE(shown(hud.abilityPrompts[2]).find(c.blast), std::string::npos) << c.press << ": " << shown(hud.abilityPrompts[2]);
    }
    // The hold button, shown by the preference, picks up the keys it missed.
    engine::Prefs::SetInt(game::DeviceSpecific::TouchControlsPreference, 1);
    // The last case ended on the keyboard, so this press changes the scheme while the preference
    // keeps the touch controls shown.
    in.Press("<Gamepad>/buttonSouth");
    Step(3);
    in.Release("<Gamepad>/buttonSouth");
    Step();
    EXPECT_NE(shown(hud.holdPrompt).find("Gamepad_"), std::string::npos) << shown(hud.holdPrompt);
    // Removed before the click, so that the empty prompt below is the result of the touch scheme
    // and not of the preference.
    engine::Prefs::DeleteKey(game::DeviceSpecific::TouchControlsPreference);
    in.Press("<Mouse>/leftButton");
    Step(3);
    in.Release("<Mouse>/leftButton");
    Step();
    EXPECT_EQ(shown(hud.abilityPrompts[0]), "") << "touch has no key to show";

    // The tutorial room's dash step: its name and the pad's glyph, then gone
    // for good when the room ends.
    in.Press("<Gamepad>/buttonSouth");
    Step(3);
    in.Release("<Gamepad>/buttonSouth");
    Step();
    ASSERT_NE(hud.tutorialPrompt, nullptr);
    // The room's start has to come before the dash event, since prompts are shown only between the
    // room's start and its end.
    game::TutorialRoom::OnTutorialRoomInitStatic.Invoke();
    engine::AssetRegistry::Get().Find<game::GameEvent>("OnTutorialDash")->Raise();
    EXPECT_FLOAT_EQ(hud.tutorialPrompt->canvasGroup->alpha, 1);
    EXPECT_EQ(hud.tutorialPrompt->nameText->text, "Try it: Dash");
    // The same east button as in the dash prompt above, as both show the binding of one action.
    EXPECT_NE(shown(hud.tutorialPrompt->promptObj).find("Gamepad_buttonEast"), std::string::npos);
    game::TutorialRoom::OnTutorialRoomEndStatic.Invoke();
    EXPECT_FLOAT_EQ(hud.tutorialPrompt->canvasGroup->alpha, 0);
}

// The dynamic stick: usable only with its setting, its ring shows where the
// finger went down and its handle follows the finger.
TEST_F(TouchHudTest, TheDynamicStickAppearsWhereTheFingerGoesDown) {
    auto* settings = engine::AssetRegistry::Get().Find<game::GameSettings>("PlayerSettings");
    ASSERT_NE(settings, nullptr);
    engine::CanvasGroup* floatingGroup = hud.floatingJoystick->GetComponent<engine::CanvasGroup>();
    engine::CanvasGroup* dynamicGroup = hud.dynamicJoystick->GetComponent<engine::CanvasGroup>();
    engine::Prefs::SetInt(game::DeviceSpecific::TouchControlsPreference, 1);
    hud.touchSwitch->SetInput();
    Step();
    EXPECT_FLOAT_EQ(floatingGroup->alpha, 1);
    EXPECT_FALSE(dynamicGroup->interactable) << "the floating stick by default";

    settings->dynamicJoystick = true;
    // Writing the field alone changes nothing on screen; this event makes the sticks read the
    // setting, and they swap at once without a frame.
    game::SettingsManager::OnSettingsChanged.Invoke();
    EXPECT_FLOAT_EQ(floatingGroup->alpha, 0);
    // An invisible stick that still caught raycasts would take the finger meant for the dynamic
    // one.
    EXPECT_FALSE(floatingGroup->blocksRaycasts);
    EXPECT_FLOAT_EQ(dynamicGroup->alpha, 1);

    // The ring is the stick's first child and the handle the ring's first child; changing that
    // order in the template breaks these lookups.
    engine::GameObject* ring = hud.dynamicJoystick->transform()->GetChild(0)->gameObject();
    EXPECT_FALSE(ring->activeSelf()) << "hidden until touched";
    in.TouchDown({400, 300});
    // Two frames let the touch pass through the input and the ring be placed before its position
    // is read.
    Step(2);
    ASSERT_TRUE(ring->activeSelf());
    const engine::Rect at = engine::RectTransform::Of(ring)->ScreenRect();
    EXPECT_NEAR(at.center().x, 400, 0.5f);
    EXPECT_NEAR(at.center().y, 300, 0.5f);
    in.TouchMove({450, 300});
    Step(2);
    // Fifty pixels to the right give half deflection, so full deflection is reached at 100 pixels
    // from where the finger went down.
    EXPECT_NEAR(hud.dynamicJoystick->Direction().x, 0.5f, 1e-4f);
    auto* handle = engine::RectTransform::Of(ring->transform()->GetChild(0)->gameObject());
    EXPECT_NEAR(handle->ScreenRect().center().x, 450, 0.5f) << "the handle under the finger";
    EXPECT_NEAR(engine::RectTransform::Of(ring)->ScreenRect().center().x, 400, 0.5f) << "the ring stays put";
    in.TouchUp();
    Step(2);
    EXPECT_FALSE(ring->activeSelf());
    // The settings object comes from the registry and is shared, so it is put back for whoever
    // reads it next.
    settings->dynamicJoystick = false;
    engine::Prefs::DeleteKey(game::DeviceSpecific::TouchControlsPreference);
}

}  // namespace
