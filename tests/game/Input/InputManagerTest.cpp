/*
 * Feeds scripted keys, pad buttons and touches through the input manager and checks the shared
 * variables, action states and events that come out. Time moves only when a test steps the world,
 * so a press shows up in the variables after the next Step. The Boot scene creates the manager,
 * and the common setup waits until its settling time is over before a test begins. The tests for
 * buffered buttons extend that setup, while the test for incomplete content starts from a bare
 * world. Assets found by name are shared, so a test reads the same variable objects that the
 * manager writes.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetRegistry.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "game/Events/GameEvent.h"
#include "game/Events/GameEventListener.h"
#include "game/Input/InputManager.h"
#include "game/Input/InputMovementFree.h"
#include "game/Input/InputPressed.h"
#include "game/Input/InputTrigger.h"
#include "game/Settings/GameSettings.h"
#include "support/TestWorld.h"

using namespace engine;
using game::BoolVariable;
using game::InputManager;

namespace {

// The real input content: actions, bindings and the sixteen variables.
class InputManagerTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        LoadGameContent();
        world().RegisterScene("Boot", [this] { MakeManager(); });
        // Camp is empty on purpose: the manager made in Boot has to survive the load, as tests go
        // on using the same pointer.
        world().RegisterScene("Camp", [] {});
        world().LoadSceneNow("Boot");
        Step();
        manager = InputManager::Instance();
        ASSERT_NE(manager, nullptr);
        StepSeconds(0.6f);  // past the boot scene's settling
    }
    void MakeManager() { InputManager::CreateDefault(GameObject::Create("Input")); }
    BoolVariable* Var(const char* n) { return AssetRegistry::Get().Find<BoolVariable>(n); }
    InputAction* Action(const char* n) { return manager->playerInput->actions->FindAction(n); }
    InputManager* manager = nullptr;
    ScriptedInput in;
};

TEST_F(InputManagerTest, HeldActionsStayTrueAndPressedOnesLastOneFrame) {
    in.Press("<Keyboard>/j");      // Attack: held
    in.Press("<Keyboard>/space");  // Dash: pressed this frame
    in.Press("<Keyboard>/d");
    Step();
    EXPECT_TRUE(Var("AttackInput")->value);
    EXPECT_TRUE(Var("DashInput")->value);
    EXPECT_EQ(AssetRegistry::Get().Find<game::Vector3Variable>("MoveInput")->value, (Vector3{1, 0, 0}));
    // Space is still down in this frame, so DashInput turning false shows that it tells the moment
    // of the press and not the state of the key.
    Step();
    EXPECT_TRUE(Var("AttackInput")->value);
    EXPECT_FALSE(Var("DashInput")->value);

    // One action, two variables: accept in its frame, hold while held.
    in.Press("<Gamepad>/buttonSouth");
    Step();
    EXPECT_TRUE(Var("UIAcceptInput")->value);
    EXPECT_TRUE(Var("UIAcceptHoldInput")->value);
    EXPECT_TRUE(Var("UISubmitInput")->value);
    Step();
    EXPECT_FALSE(Var("UIAcceptInput")->value);
    EXPECT_TRUE(Var("UIAcceptHoldInput")->value);
}

TEST_F(InputManagerTest, EveryVariableIsSetEveryFrameEvenUnchanged) {
    auto* changed = AssetRegistry::Get().Create<game::GameEvent>("AttackChanged");
    Var("AttackInput")->OnValueChanged = changed;
    int raised = 0;
    auto* listener = GameObject::Create("L")->AddComponent<game::GameEventListener>();
    listener->Event = changed;
    listener->Response = [&] { ++raised; };
    listener->SetEnabled(false);
    listener->SetEnabled(true);  // registers with the channel set after creation
    // No key is pressed, so the value is false in all five frames; five raises mean that writing
    // an equal value still notifies listeners.
    Step(5);
    EXPECT_EQ(raised, 5);
}

TEST_F(InputManagerTest, InputManagerUpdatesBeforeOtherBehaviours) {
    // A reader created before the manager's object still sees this frame's input.
    auto* reader = GameObject::Create("Reader")->AddComponent<game::InputTrigger>();
    reader->executionOrder = -5000;
    reader->inputActive = Var("AttackInput");
    int frames = 0;
    reader->onActive = [&] { ++frames; };
    in.Press("<Keyboard>/j");
    Step();
    // One call after one Step is possible only if the manager wrote AttackInput before the reader
    // looked at it; in the opposite order the count would be 0.
    EXPECT_EQ(frames, 1);
}

// ---- holder sets

TEST_F(InputManagerTest, CloseStaysOffUntilTheLastHolderLetsGo) {
    // Holders are kept as a set of objects, not as a counter. The set goes {A}, {A}, {A, B}, then
    // {B}, {B} and empty, and the action comes back on only at empty.
    auto* popupA = GameObject::Create("PopupA");
    auto* popupB = GameObject::Create("PopupB");
    InputAction* close = manager->closeAction();
    ASSERT_NE(close, nullptr);
    manager->ToggleCloseInputs(false, popupA);
    manager->ToggleCloseInputs(false, popupA);  // twice: still one holder
    manager->ToggleCloseInputs(false, popupB);
    EXPECT_EQ(manager->CloseOffHolderCount(), 2u);
    EXPECT_FALSE(close->enabled());
    manager->ToggleCloseInputs(true, popupA);
    manager->ToggleCloseInputs(true, popupA);  // a second let-go cannot free popupB's hold
    EXPECT_FALSE(close->enabled());
    manager->ToggleCloseInputs(true, popupB);
    EXPECT_TRUE(close->enabled());
    // Letting go without holding cannot leave a credit behind.
    manager->ToggleCloseInputs(true, popupA);
    // With a plain counter the extra let-go above would give -1 and this hold 0, which would leave
    // close enabled although popupB holds it.
    manager->ToggleCloseInputs(false, popupB);
    EXPECT_FALSE(close->enabled());
}

TEST_F(InputManagerTest, DestroyedHolderLetsGoAndEnablingUIKeepsHeldActionsOff) {
    auto* popup = GameObject::Create("Popup");
    manager->ToggleSettingsInput(false, popup);
    manager->ToggleCloseInputs(false, popup);
    // Switching everything off and on again is the step that could revive a held action by
    // accident, so the holds are checked right after it.
    manager->ToggleAllInputs(false, false);
    manager->ToggleAllInputs(true, false);
    EXPECT_FALSE(manager->settingsActionPtr()->enabled());
    EXPECT_FALSE(manager->closeAction()->enabled());  // held close cannot leak through either
    EXPECT_TRUE(Action("GamepadAccept")->enabled());
    // With true as the second argument the settings action comes on although the popup still holds
    // it; with false, as above, the hold wins.
    manager->ToggleAllInputs(true, true);
    EXPECT_TRUE(manager->settingsActionPtr()->enabled());

    // The popup never lets go itself. The manager has to notice that a holder is gone, otherwise
    // close would stay off for good.
    Destroy(popup);
    Step(2);
    EXPECT_EQ(manager->SettingsOffHolderCount(), 0u);
    EXPECT_TRUE(manager->closeAction()->enabled());
    EXPECT_TRUE(manager->settingsActionPtr()->enabled());
}

TEST_F(InputManagerTest, SceneChangeClearsHoldersAndReArmsInput) {
    auto* popup = GameObject::Create("Popup");
    // The popup outlives the load, so a holder count of 0 afterwards comes from the scene change
    // and not from the popup's destruction.
    DontDestroyOnLoad(popup);
    manager->ToggleCloseInputs(false, popup);
    manager->ToggleInputs(false);
    world().LoadSceneNow("Camp");
    EXPECT_TRUE(manager->isChangingScene());
    EXPECT_EQ(manager->CloseOffHolderCount(), 0u);
    EXPECT_TRUE(Action("Attack")->enabled());
    // Half a second is enough for settling to end, which is why the common setup waits slightly
    // longer, 0.6 s, before a test starts.
    StepSeconds(0.5f);
    EXPECT_FALSE(manager->isChangingScene());
}

// ---- devices and schemes

TEST_F(InputManagerTest, DeviceChangeIsPublishedOneFrameLaterAndLocksTheCursorForGamepads) {
    int news = 0;
    std::vector<bool> cursor;
    auto s1 = InputManager::NewInputDevice().Subscribe([&] { ++news; });
    auto s2 = InputManager::OnForceDisableCursor().Subscribe([&](bool lock) { cursor.push_back(lock); });
    in.Press("<Gamepad>/buttonSouth");
    Step();
    EXPECT_EQ(manager->playerInput->currentControlScheme(), "Gamepad");
    // The scheme has already changed in this frame, but the event follows in the next one. Code
    // that reads currentControlScheme can therefore be a frame ahead of code that waits for the
    // event.
    EXPECT_EQ(news, 0);
    Step();
    EXPECT_EQ(news, 1);
    EXPECT_EQ(InputManager::CurrentInputDevice().layout, "Gamepad");
    EXPECT_EQ(cursor, std::vector<bool>{true});
    Step();
    in.Press("<Keyboard>/k");
    // Two frames are needed: the first switches the scheme, the second publishes it and releases
    // the cursor lock.
    Step(2);
    EXPECT_EQ(manager->playerInput->currentControlScheme(), "Keyboard");
    EXPECT_EQ(cursor, (std::vector<bool>{true, false}));
}

TEST_F(InputManagerTest, DeviceChangeDuringSettlingIsKeptAndPublishedAfter) {
    int news = 0;
    auto s = InputManager::NewInputDevice().Subscribe([&] { ++news; });
    world().LoadSceneNow("Camp");
    // Auto-switching is off while settling: switch by hand, as a user change would.
    int pad = in.ConnectGamepad();
    ASSERT_TRUE(manager->playerInput->SwitchCurrentControlScheme("Gamepad", *InputSystem::FindDevice(pad)));
    // These five frames lie within the settling time, so the change must be held back but not
    // lost.
    Step(5);
    EXPECT_EQ(news, 0);
    StepSeconds(0.5f);
    // Exactly one notice arrives, however many frames the change had to wait.
    EXPECT_EQ(news, 1);
    EXPECT_EQ(manager->playerInput->currentControlScheme(), "Gamepad");
}

// ---- buffered buttons

class InputPressedTest : public InputManagerTest {
protected:
    void SetUp() override {
        // The base setup comes first because Var can only find AttackInput once the game content
        // is loaded.
        InputManagerTest::SetUp();
        cooldown = AssetRegistry::Get().Create<game::FloatVariable>("AttackCooldown");
        button = GameObject::Create("Sword")->AddComponent<game::InputPressed>();
        button->inputActive = Var("AttackInput");
        button->inputCooldown = cooldown;
        // The callback's return value decides what happens to the press: true uses it up, false
        // leaves it in the buffer to be offered again next frame.
        sub = button->OnInput([this] {
            ++fired;
            return accept;
        });
        Step();
    }
    // The key is down for exactly one frame. The release is only queued here and takes effect in
    // the next Step, so a caller must step before tapping again.
    void Tap() {
        in.Press("<Keyboard>/j");
        Step();
        in.Release("<Keyboard>/j");
    }
    game::FloatVariable* cooldown = nullptr;
    game::InputPressed* button = nullptr;
    Subscription sub;
    int fired = 0;
    bool accept = true;
};

TEST_F(InputPressedTest, PressDuringCooldownFiresWhenItEndsOnlyWithinTheBuffer) {
    struct Case { int framesBeforeCooldownEnds; int expectedFires; };
    // The buffer lasts 0.2 s, about 12 frames. A tap 6 frames before the end outlives the cooldown
    // and fires a second time; a tap 19 frames before has expired, so only the first fire counts.
    for (Case c : {Case{6, 2}, Case{19, 1}}) {
        fired = 0;
        cooldown->SetValue(0);
        Tap();
        ASSERT_EQ(fired, 1);
        // Firing sets the cooldown to 0.75, and the same frame already takes one frame's time off
        // it.
        EXPECT_FLOAT_EQ(cooldown->value, 0.75f - kFrame);
        while (cooldown->value > c.framesBeforeCooldownEnds * kFrame + 1e-6f) Step();
        Tap();
        Step(30);
        EXPECT_EQ(fired, c.expectedFires) << c.framesBeforeCooldownEnds << " frames before the cooldown ends";
        // A full second outlasts both the 0.75 s cooldown and the buffer, so the next case starts
        // with nothing pending.
        StepSeconds(1);
    }
}

TEST_F(InputPressedTest, RefusedPressIsRetriedUntilTheBufferRunsOut) {
    accept = false;
    // Without a cooldown variable only the callback's answer and the buffer time decide how often
    // the press is offered.
    button->inputCooldown = nullptr;
    Tap();
    Step(20);
    // The press frame plus every frame while 0.2 s of buffer remain.
    EXPECT_EQ(fired, 13);
    accept = true;
    bool gate = false;
    // A closed gate differs from a refusal: the callback is not called at all, so fired stays 0
    // instead of counting attempts.
    button->CanUseInputFunction = [&] { return gate; };
    fired = 0;
    Tap();
    Step(3);
    EXPECT_EQ(fired, 0);
    // Only four frames have passed since the tap began, well within the buffer, so the waiting
    // press is delivered as soon as the gate opens.
    gate = true;
    Step();
    EXPECT_EQ(fired, 1);
    Step(20);
    EXPECT_EQ(fired, 1);  // used: the buffer is empty
}

// ---- movement

TEST_F(InputManagerTest, MovementUsesJoystickFirstAndTheCameraOrWorldAxes) {
    auto* go = GameObject::Create("Player");
    auto* mover = go->AddComponent<game::InputMovementFree>();
    mover->moveInput = AssetRegistry::Get().Create<game::Vector3Variable>("TestMove");
    mover->moveInput->SetValue({0.5f, 0, 0});
    Step();
    // With false the input comes back as a direction of length 1, so 0.5 becomes 1; with true the
    // length of 0.5 is kept.
    EXPECT_EQ(mover->GetFrameInput(false), (Vector3{1, 0, 0}));
    // No camera: the world axes.
    EXPECT_EQ(mover->GetFrameInput(true), (Vector3{0.5f, 0, 0}));

    auto* cam = GameObject::Create("Cam");
    cam->transform()->SetEulerAngles({0, 90, 0});  // looking along +x: right is -z
    mover->playerCamera = cam->transform();
    // The camera is assigned after the first frame has run, so Start is called by hand to let the
    // mover take it up.
    mover->Start();
    Vector3 w = mover->GetFrameInput(true);
    EXPECT_NEAR(w.x, 0, 1e-5f);
    EXPECT_NEAR(w.z, -0.5f, 1e-5f);
    mover->gameSettings = AssetRegistry::Get().Create<game::GameSettings>("TestSettings");
    mover->gameSettings->alwaysMaxSpeed = true;
    // alwaysMaxSpeed stretches the half push to full length, turning -0.5 into -1. It stays on for
    // the straight-down check, which is why x is 1 there and not 0.5.
    EXPECT_NEAR(mover->GetFrameInput(true).z, -1.0f, 1e-5f);
    // Straight down: no ground forward, so the world axes again.
    cam->transform()->SetEulerAngles({90, 0, 0});
    w = mover->GetFrameInput(true);
    EXPECT_NEAR(w.x, 1, 1e-5f);
    EXPECT_NEAR(w.z, 0, 1e-5f);

    // A touched joystick wins over the move input.
    InputSystem::SetScreenSize({1000, 1000});
    auto* stick = GameObject::Create("Stick")->AddComponent<OnScreenJoystick>();
    mover->floatingJoystick = stick;
    in.TouchDown({150, 200});
    in.TouchMove({150, 300});
    // The drag goes from y 200 to y 300 at the same x, which is straight up. The move input still
    // holds 0.5 along x and would give (1, 0, 0) if it were used.
    EXPECT_EQ(mover->GetFrameInput(false), (Vector3{0, 1, 0}));
    in.TouchUp();
    mover->moveInput->SetValue({});
    // A zero input has to stay zero: scaling it to length 1 without a check would divide by zero.
    EXPECT_EQ(mover->GetFrameInput(false), (Vector3{}));
}

TEST_F(InputManagerTest, InputTriggerRunsEveryFrameWhileItsFlagIsSet) {
    auto* t = GameObject::Create("T")->AddComponent<game::InputTrigger>();
    t->inputActive = Var("MineInput");
    t->useLateTick = true;
    int n = 0;
    t->onActive = [&] { ++n; };
    in.Press("<Keyboard>/k");
    Step(3);
    in.Release("<Keyboard>/k");
    Step(3);
    // Three and not four: the release reaches MineInput in the first frame after it, before the
    // late tick reads the flag.
    EXPECT_EQ(n, 3);
}

// This world does not load the game content, so the only assets the manager can find are those the
// test itself supplies.
class InputManagerMissingTest : public testing_support::TestWorld {};

TEST_F(InputManagerMissingTest, MissingMapsAndActionsAreLoggedOnceAndSkipped) {
    ContentErrors errors;
    ASSERT_TRUE(AssetRegistry::Get().LoadText(
        R"([{"type":"InputActionAsset","name":"Tiny","maps":[{"name":"Ingame","actions":[{"name":"Attack","bindings":[{"id":"0b6b7d52-2f39-4f5e-9a43-5f0f3c0d7a11","path":"<Keyboard>/j"}]}]}]},
            {"type":"BoolVariable","name":"AttackInput"}, {"type":"BoolVariable","name":"DashInput"}])",
        "input/tiny.json", errors))
        << errors.ToString();
    auto* go = GameObject::Create("Input");
    auto* pi = go->AddComponent<PlayerInput>();
    pi->actions = AssetRegistry::Get().Find<InputActionAsset>("Tiny");
    // The player input and its actions must be in place before this line, because adding the
    // manager already looks up the maps and actions; the messages are checked before any Step.
    auto* m = go->AddComponent<InputManager>();
    m->AttackInput = AssetRegistry::Get().Find<BoolVariable>("AttackInput");
    m->DashInput = AssetRegistry::Get().Find<BoolVariable>("DashInput");
    // Fields set after Awake here; a scene builder sets them before.
    size_t errorsAtStart = log().Count(LogLevel::Error);
    EXPECT_TRUE(log().Contains("Input map Dialogue not found"));
    EXPECT_TRUE(log().Contains("Input action Dash not found"));
    ScriptedInput in;
    in.Press("<Keyboard>/j");
    Step(10);
    // An unchanged count after ten frames shows that missing pieces are reported at start-up and
    // not again in each update.
    EXPECT_EQ(log().Count(LogLevel::Error), errorsAtStart);
    EXPECT_TRUE(m->AttackInput->value);
    EXPECT_FALSE(m->DashInput->value);
    m->ToggleCloseInputs(false, go);  // no close action: harmless
    m->ToggleAllInputs(true, false);
}

}  // namespace
