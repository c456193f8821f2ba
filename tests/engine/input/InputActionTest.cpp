/*
 * Tests the path from scripted device events to what actions, player schemes and the on-screen
 * stick report. Events are fed through ScriptedInput, and a Step of the world then makes them
 * visible to the actions of one small asset loaded from text. The tests cover press edges, dead
 * zones, rebinding, saved overrides and binding ids. PlayerInputTest adds a player to the same
 * fixture to follow scheme switches and lost devices. The touch stick is the exception to the
 * stepping: it is read straight after each touch event.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetRegistry.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputDevices.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/input/PlayerInput.h"
#include "engine/input/ScriptedInput.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// The order of the bindings matters, because tests address them by index. Attack has the keyboard
// at 0 and the pad at 1; Move has the composite head at 0, its four parts at 1 to 4 and the stick
// at 5. Several tests also repeat these ids literally.
const char* kAsset = R"({
  "type": "InputActionAsset", "name": "TestControls",
  "controlSchemes": [
    { "name": "Keyboard", "bindingGroup": "Keyboard", "devices": ["Keyboard"] },
    { "name": "Gamepad", "bindingGroup": "Gamepad", "devices": ["Gamepad"] },
    { "name": "Touchscreen", "bindingGroup": "Touchscreen", "devices": ["Touchscreen", "Mouse"] } ],
  "maps": [
    { "name": "Ingame", "actions": [
      { "name": "Attack", "type": "Button", "bindings": [
        { "id": "6fc41bbf-04e5-5e01-91ba-89712358e238", "path": "<Keyboard>/j", "groups": "Keyboard" },
        { "id": "54b0cb38-dfd6-5c1e-a4f1-53fd2c09b5fb", "path": "<Gamepad>/buttonWest", "groups": "Gamepad" } ] },
      { "name": "Move", "type": "Value", "bindings": [
        { "id": "5c55efc5-4cd6-53fe-9677-7651ed10b084", "path": "2DVector", "composite": true },
        { "id": "69915831-e7ae-5fa6-922e-41c563b10a83", "name": "up", "path": "<Keyboard>/w", "groups": "Keyboard", "part": true },
        { "id": "7bedeaa9-175a-5a9b-93df-726b55f8b775", "name": "down", "path": "<Keyboard>/s", "groups": "Keyboard", "part": true },
        { "id": "e276e72f-39f6-5f66-afdf-e809630ca6a0", "name": "left", "path": "<Keyboard>/a", "groups": "Keyboard", "part": true },
        { "id": "e3ca2982-8cdc-53ba-957c-712ef5f12c89", "name": "right", "path": "<Keyboard>/d", "groups": "Keyboard", "part": true },
        { "id": "9fc735dd-69d3-53f5-9d9e-a53a233df22f", "path": "<Gamepad>/leftStick", "groups": "Gamepad" } ] } ] },
    { "name": "UI", "actions": [
      { "name": "Close", "type": "Button", "bindings": [
        { "id": "d9a058ec-0178-57b7-b8ef-2c6946e4568a", "path": "<Keyboard>/escape", "groups": "Keyboard" },
        { "id": "35e554cb-49e0-5ed6-aeec-57646e06c0c2", "path": "<Touchscreen>/press", "groups": "Touchscreen" } ] } ] } ]
})";

class InputActionTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        ContentErrors errors;
        ASSERT_TRUE(AssetRegistry::Get().LoadText(kAsset, "input/test.json", errors)) << errors.ToString();
        // The asset is found by the name inside its text, not by the path given to LoadText.
        asset = AssetRegistry::Get().Find<InputActionAsset>("TestControls");
        ASSERT_NE(asset, nullptr);
        asset->Enable();
        // An action can be looked up by its bare name or, as below, with its map in front.
        attack = asset->FindAction("Attack");
        move = asset->FindAction("Ingame/Move");
        ASSERT_TRUE(attack && move);
    }
    InputActionAsset* asset = nullptr;
    InputAction* attack = nullptr;
    InputAction* move = nullptr;
    ScriptedInput in;
};

TEST_F(InputActionTest, PressIsSeenByTheNextFrameOnlyOnceButHeldWhileDown) {
    in.Press("<Keyboard>/j");
    Step();
    EXPECT_TRUE(attack->WasPressedThisFrame());
    EXPECT_TRUE(attack->IsPressed());
    // No new event arrives for this frame: the press edge is gone while the held state stays.
    Step();
    EXPECT_FALSE(attack->WasPressedThisFrame());
    EXPECT_TRUE(attack->IsPressed());
    in.Release("<Keyboard>/j");
    Step();
    EXPECT_TRUE(attack->WasReleasedThisFrame());
    EXPECT_FALSE(attack->IsPressed());
}

TEST_F(InputActionTest, TapBetweenTwoFramesStillCountsAsPressed) {
    in.Press("<Gamepad>/buttonWest");
    in.Release("<Gamepad>/buttonWest");
    Step();
    // Both events fall before the same Step. The edge must be kept apart from the final state, or
    // a tap shorter than a frame would be lost.
    EXPECT_TRUE(attack->WasPressedThisFrame());
    EXPECT_FALSE(attack->IsPressed());
}

TEST_F(InputActionTest, DisabledActionReadsNothing) {
    in.Press("<Keyboard>/j");
    // Disabling one map silences its actions even for a press already sent, and leaves the other
    // map enabled.
    asset->FindActionMap("Ingame")->Disable();
    Step();
    EXPECT_FALSE(attack->IsPressed());
    EXPECT_FALSE(attack->WasPressedThisFrame());
    EXPECT_FALSE(asset->FindActionMap("Ingame")->enabled());
    EXPECT_TRUE(asset->FindActionMap("UI")->enabled());
}

TEST_F(InputActionTest, CompositeIsNormalisedAndStickHasRadialDeadZone) {
    in.Press("<Keyboard>/w");
    in.Press("<Keyboard>/d");
    Step();
    Vector2 v = move->ReadVector2();
    // Two keys give (1, 1) with length 1.414; scaled to length 1, each axis is about 0.707, so
    // diagonals are not faster.
    EXPECT_NEAR(v.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(v.x, v.y, 1e-6f);
    // The keys are let go so that only the stick feeds Move in the cases below.
    in.Release("<Keyboard>/w");
    in.Release("<Keyboard>/d");

    struct Case { float raw; float deadzone; float expected; };
    // Values past the dead zone are rescaled rather than passed through: 0.525 lies 0.4 beyond the
    // edge at 0.125 and reads 0.5. On a straight line that puts full deflection at 0.925, and a
    // raw 1.0 still reads 1.
    for (Case c : {Case{0.1f, 0.125f, 0.0f}, Case{0.525f, 0.125f, 0.5f}, Case{1.0f, 0.125f, 1.0f}, Case{0.3f, 0.4f, 0.0f}}) {
        InputSettings::defaultDeadzoneMin = c.deadzone;
        in.SetStick("<Gamepad>/leftStick", {c.raw, 0});
        Step();
        EXPECT_NEAR(move->ReadVector2().x, c.expected, 1e-5f) << "raw " << c.raw << " dead zone " << c.deadzone;
    }
}

TEST_F(InputActionTest, DisplayStringsAndGroupSearch) {
    EXPECT_EQ(attack->GetBindingDisplayString(0), "J");
    // The composite head has no key of its own, so its text joins the parts in their order: up,
    // down, left, right.
    EXPECT_EQ(move->GetBindingDisplayString(0), "W/S/A/D");
    EXPECT_EQ(InputSystem::DisplayName("<Keyboard>/leftShift"), "Left Shift");
    EXPECT_EQ(InputSystem::DisplayName("<Gamepad>/buttonSouth"), "Button South");
    EXPECT_EQ(move->FindBindingForGroup("Gamepad"), 5);
    EXPECT_EQ(move->FindBindingForGroup("Keyboard"), 1);  // the first part: heads have no groups
    EXPECT_EQ(attack->FindBindingForGroup(""), -1);
}

TEST_F(InputActionTest, UnknownControlInContentIsAnError) {
    ContentErrors errors;
    EXPECT_FALSE(AssetRegistry::Get().LoadText(
        R"({"type":"InputActionAsset","name":"Bad","maps":[{"name":"M","actions":[{"name":"A","bindings":[{"id": "6814614c-4a77-5f5f-b9b0-fd24769ab6ae", "path":"<Keyboard>/nokey"}]}]}]})",
        "input/bad.json", errors));
    // The message has to quote the bad path, so that whoever edits the content can find it.
    EXPECT_TRUE(errors.Contains("<Keyboard>/nokey")) << errors.ToString();
}

// ---- rebinding and overrides

TEST_F(InputActionTest, RebindTakesTheNextControlOfTheBindingsDevice) {
    bool done = false;
    auto op = attack->PerformInteractiveRebinding(0);
    // The calls before Start only configure the operation; listening begins with Start.
    op->WithControlsExcluding("<Mouse>").OnComplete([&](RebindingOperation&) { done = true; }).Start();
    in.Press("<Mouse>/leftButton");     // excluded
    in.Press("<Gamepad>/buttonSouth");  // another device than the binding's
    Step();
    EXPECT_FALSE(done);
    in.Press("<Keyboard>/k");
    Step();
    EXPECT_TRUE(done);
    EXPECT_EQ(attack->bindings[0].effectivePath(), "<Keyboard>/k");
    // The key that ended the rebinding is still down and does not count as an attack. It must go
    // up and come down again before the action sees a press.
    in.Release("<Keyboard>/k");
    Step();
    in.Press("<Keyboard>/k");
    Step();
    EXPECT_TRUE(attack->WasPressedThisFrame());
}

TEST_F(InputActionTest, RebindCancelsThroughItsCancelControl) {
    bool canceled = false;
    auto op = attack->PerformInteractiveRebinding(0);
    // Escape is a keyboard key too and would suit this binding, so the cancel control has to be
    // checked before a key is accepted.
    op->WithCancelingThrough("<Keyboard>/escape").OnCancel([&](RebindingOperation&) { canceled = true; }).Start();
    in.Press("<Keyboard>/escape");
    Step();
    EXPECT_TRUE(canceled);
    EXPECT_EQ(attack->bindings[0].effectivePath(), "<Keyboard>/j");
}

TEST_F(InputActionTest, OverridesRoundTripAsTextAndBadTextChangesNothing) {
    attack->ApplyBindingOverride(0, "<Keyboard>/k");
    std::string saved = asset->SaveBindingOverridesAsJson();
    asset->RemoveAllBindingOverrides();
    ASSERT_TRUE(asset->LoadBindingOverridesFromJson(saved));
    EXPECT_EQ(attack->bindings[0].effectivePath(), "<Keyboard>/k");

    EXPECT_FALSE(asset->LoadBindingOverridesFromJson("{not json"));
    // This is valid JSON but has no list of bindings, and it is refused like the broken text. Each
    // refusal logs one error, which gives the two counted below.
    EXPECT_FALSE(asset->LoadBindingOverridesFromJson(R"({"other":1})"));
    EXPECT_EQ(attack->bindings[0].effectivePath(), "<Keyboard>/k");
    EXPECT_EQ(log().Count(LogLevel::Error), 2u);

    // Bad entries are skipped, good ones kept.
    ASSERT_TRUE(asset->LoadBindingOverridesFromJson(
        R"({"bindings":[{"action":"Ingame/Attack","index":9,"path":"<Keyboard>/x"},
                         {"action":"Ingame/Attack","index":1,"path":"<Keyboard>/rm -rf"},
                         {"action":"Ingame/Attack","index":1,"path":"<Gamepad>/buttonNorth"}]})"));
    // A successful load replaces all earlier overrides: the text has no usable entry for binding
    // 0, so its override to k is gone. For binding 1 the unknown control is skipped and the later
    // entry applies.
    EXPECT_EQ(attack->bindings[0].effectivePath(), "<Keyboard>/j");
    EXPECT_EQ(attack->bindings[1].effectivePath(), "<Gamepad>/buttonNorth");
}

// An accepted id has hex groups of 8-4-4-4-12 digits joined by hyphens, without braces, and comes
// out in lower case. That makes ids differing only in case equal.
TEST(InputBindingIdTest, OnlyTheGuidTextFormIsAnId) {
    struct Case {
        const char* text;
        const char* normalized;  // nullptr: refused
    } cases[] = {
        {"6fc41bbf-04e5-5e01-91ba-89712358e238", "6fc41bbf-04e5-5e01-91ba-89712358e238"},
        {"6FC41BBF-04E5-5E01-91BA-89712358E238", "6fc41bbf-04e5-5e01-91ba-89712358e238"},
        {"", nullptr},
        {"6fc41bbf04e55e0191ba89712358e238", nullptr},
        {"6fc41bbf-04e5-5e01-91ba-89712358e23", nullptr},
        {"6fc41bbf-04e5-5e01-91ba-89712358e2388", nullptr},
        {"6fc41bbg-04e5-5e01-91ba-89712358e238", nullptr},
        {"{6fc41bbf-04e5-5e01-91ba-89712358e238}", nullptr},
    };
    for (auto& c : cases) {
        // A marker value shows that a refused id leaves the output untouched.
        std::string out = "unchanged";
        EXPECT_EQ(InputBinding::ParseId(c.text, out), c.normalized != nullptr) << c.text;
        EXPECT_EQ(out, c.normalized ? c.normalized : "unchanged") << c.text;
    }
}

// The last case repeats an id in capitals: duplicates are found on the normalised form, not on the
// raw text.
TEST_F(InputActionTest, BindingIdsAreRequiredWellFormedAndUniqueInContent) {
    struct Case {
        const char* bindings;
        const char* error;
    } cases[] = {
        {R"([{"path":"<Keyboard>/j"}])", "needs an id"},
        {R"([{"id":"not-a-guid","path":"<Keyboard>/j"}])", "'not-a-guid' is not a GUID"},
        {R"([{"id":"0b6b7d52-2f39-4f5e-9a43-5f0f3c0d7a11","path":"<Keyboard>/j"},
             {"id":"0B6B7D52-2F39-4F5E-9A43-5F0F3C0D7A11","path":"<Keyboard>/k"}])", "used twice"},
    };
    // Gives every case its own asset name and path, so a case cannot fail merely because an
    // earlier one used the same name.
    int n = 0;
    for (auto& c : cases) {
        ContentErrors errors;
        std::string name = "Ids" + std::to_string(n++);
        std::string text = R"({"type":"InputActionAsset","name":")" + name +
                           R"(","maps":[{"name":"M","actions":[{"name":"A","bindings":)" + c.bindings + "}]}]}";
        EXPECT_FALSE(AssetRegistry::Get().LoadText(text, "input/" + name + ".json", errors)) << c.bindings;
        EXPECT_TRUE(errors.Contains(c.error)) << errors.ToString();
        // The error also has to point at the id field, not just at the binding.
        EXPECT_TRUE(errors.Contains(".id")) << errors.ToString();
    }
}

TEST_F(InputActionTest, BindingsAreFoundByIdAndShowTheirDeviceLayoutAndControl) {
    // The search ignores case but needs the whole id; the first eight digits alone find nothing.
    EXPECT_EQ(attack->FindBindingIndex("54B0CB38-DFD6-5C1E-A4F1-53FD2C09B5FB"), 1);
    EXPECT_EQ(attack->FindBindingIndex("54b0cb38"), -1);
    EXPECT_EQ(attack->FindBindingIndex("e276e72f-39f6-5f66-afdf-e809630ca6a0"), -1);  // another action's
    EXPECT_EQ(attack->actionMap()->name, "Ingame");
    EXPECT_EQ(attack->actionMap()->asset(), asset);

    std::string layout, control;
    EXPECT_EQ(attack->GetBindingDisplayString(0, DisplayStringDefault, layout, control), "J");
    EXPECT_EQ(layout, "Keyboard");
    EXPECT_EQ(control, "j");
    attack->ApplyBindingOverride(0, "<Keyboard>/downArrow");
    // Text, layout and control follow the effective path, so the override shows here.
    // DisplayStringIgnoreOverrides below goes back to the asset's own path and gives J again.
    EXPECT_EQ(attack->GetBindingDisplayString(0, DisplayStringDefault, layout, control), "Down Arrow");
    EXPECT_EQ(control, "downArrow");
    EXPECT_EQ(attack->GetBindingDisplayString(0, DisplayStringIgnoreOverrides, layout, control), "J");

    // A pad's own kind of layout, based on the general one.
    EXPECT_EQ(attack->GetBindingDisplayString(1, DisplayStringDefault, layout, control), "Button West");
    EXPECT_EQ(layout, "Gamepad");
    // The binding's path still says Gamepad, but once a pad with a variant is connected, the
    // variant is reported as the layout. A caller that picks icons can then tell pads apart and
    // use IsLayoutBasedOn for the general case.
    int pad = in.ConnectGamepad("Wireless Controller");
    InputSystem::SetDeviceVariant(pad, "DualShockGamepad");
    attack->GetBindingDisplayString(1, DisplayStringDefault, layout, control);
    EXPECT_EQ(layout, "DualShockGamepad");
    EXPECT_EQ(control, "buttonWest");
    EXPECT_TRUE(InputSystem::IsLayoutBasedOn("DualShockGamepad", "Gamepad"));
    EXPECT_FALSE(InputSystem::IsLayoutBasedOn("Gamepad", "DualShockGamepad"));
    EXPECT_FALSE(InputSystem::IsLayoutBasedOn("Keyboard", "Gamepad"));
}

TEST_F(InputActionTest, OverrideChangesAreAnnouncedAndAGroupsOverridesGoTogether) {
    std::vector<InputActionChange> seen;
    auto sub = InputAction::OnActionChange().Subscribe([&](const InputActionChange& c) { seen.push_back(c); });
    attack->ApplyBindingOverride(0, "<Keyboard>/k");
    attack->ApplyBindingOverride(0, "<Keyboard>/k");  // no change, no news
    attack->ApplyBindingOverride(1, "<Gamepad>/buttonNorth");
    // Three overrides were applied but only two changed anything: k on binding 0 and buttonNorth
    // on binding 1.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].action, attack);
    EXPECT_EQ(seen[0].asset, asset);
    attack->RemoveBindingOverridesInGroup("Gamepad");
    // Binding 0 belongs to the Keyboard group, so removing the Gamepad overrides must leave it
    // alone.
    EXPECT_EQ(attack->bindings[0].effectivePath(), "<Keyboard>/k");
    EXPECT_EQ(attack->bindings[1].effectivePath(), "<Gamepad>/buttonWest");
    ASSERT_TRUE(asset->LoadBindingOverridesFromJson(asset->SaveBindingOverridesAsJson()));
    // A load concerns the whole asset and is announced without an action. Subscribers must check
    // action for null before using it.
    EXPECT_EQ(seen.back().action, nullptr);
    EXPECT_EQ(seen.back().asset, asset);
}

TEST_F(InputActionTest, SavedOverridesNameBindingsByIdSoTheyFollowTheBindingNotItsPlace) {
    attack->ApplyBindingOverride(1, "<Gamepad>/buttonNorth");
    std::string saved = asset->SaveBindingOverridesAsJson();
    EXPECT_NE(saved.find("54b0cb38-dfd6-5c1e-a4f1-53fd2c09b5fb"), std::string::npos) << saved;
    // The index is left out of saved text because it goes stale when bindings move. Loading still
    // accepts entries that name an index, as the round-trip test above does.
    EXPECT_EQ(saved.find("\"index\""), std::string::npos) << saved;
    asset->RemoveAllBindingOverrides();
    // The bindings moved in a later build: the override follows its binding.
    std::swap(attack->bindings[0], attack->bindings[1]);
    ASSERT_TRUE(asset->LoadBindingOverridesFromJson(saved));
    EXPECT_EQ(attack->bindings[0].effectivePath(), "<Gamepad>/buttonNorth");
    EXPECT_EQ(attack->bindings[1].effectivePath(), "<Keyboard>/j");
    // An id of no binding is skipped with a warning.
    ASSERT_TRUE(asset->LoadBindingOverridesFromJson(
        R"({"bindings":[{"action":"Ingame/Attack","id":"00000000-0000-0000-0000-000000000000","path":"<Keyboard>/x"}]})"));
    // The load as a whole still succeeds; only the entry is dropped, and the warning names its
    // action.
    EXPECT_TRUE(log().Contains(LogLevel::Warning, "unknown binding Ingame/Attack"));
}

// A plain prefix test would be wrong here: the text "<Gamepad>/leftStick" also begins
// "<Gamepad>/leftStickPress". An exclusion covers the control and what lies below it after a
// slash, such as leftStick/up.
TEST_F(InputActionTest, ExcludingAStickRefusesItsDirectionsButNotItsPress) {
    struct Case {
        const char* offered;
        bool taken;
    } cases[] = {
        {"<Gamepad>/leftStick/up", false}, {"<Gamepad>/leftStick/left", false},
        {"<Gamepad>/rightStick/down", false}, {"<Gamepad>/leftStickPress", true}, {"<Gamepad>/buttonNorth", true},
    };
    for (auto& c : cases) {
        auto op = attack->PerformInteractiveRebinding(1);
        op->WithControlsExcluding("<Gamepad>/leftStick").WithControlsExcluding("<Gamepad>/rightStick").Start();
        // Offer hands over a control directly and says at once whether it was taken, so no frame
        // has to run.
        EXPECT_EQ(op->Offer(0, c.offered), c.taken) << c.offered;
        op->Cancel();
        // A control that was taken leaves an override on the binding; it is removed so that each
        // case starts from the asset's own path.
        attack->RemoveAllBindingOverrides();
    }
}

TEST_F(InputActionTest, ThePressEndingAListenReachesNoActionUntilLetGo) {
    // Another action of the map listens to the key being bound.
    InputAction* close = asset->FindAction("UI/Close");
    close->ApplyBindingOverride(0, "<Keyboard>/k");
    auto op = attack->PerformInteractiveRebinding(0);
    op->Start();
    in.Press("<Keyboard>/k");
    Step();
    EXPECT_TRUE(op->completed());
    // Close is bound to k already and attack has just received it, yet neither may react to the
    // press that chose the key. Otherwise binding a key could also close the menu it was chosen
    // in.
    EXPECT_FALSE(close->WasPressedThisFrame());
    EXPECT_FALSE(attack->IsPressed());
    // The key is still held, so it must stay hidden beyond the frame that ended the listening.
    Step();
    EXPECT_FALSE(close->IsPressed());
    in.Release("<Keyboard>/k");
    Step();
    in.Press("<Keyboard>/k");
    Step();
    EXPECT_TRUE(close->WasPressedThisFrame());
    EXPECT_TRUE(attack->WasPressedThisFrame());
}

// ---- schemes and devices

class PlayerInputTest : public InputActionTest {
protected:
    // The player gets its asset before the first frame. The subscription comes after that frame,
    // so changes holds only what the test itself causes and not what the player announces while
    // starting up.
    void SetUp() override {
        InputActionTest::SetUp();
        auto* go = GameObject::Create("Player");
        player = go->AddComponent<PlayerInput>();
        player->actions = asset;
        Step();
        sub = PlayerInput::onUserChange().Subscribe([this](PlayerInput&, InputUserChange c, const InputDevice& d) {
            // The layout is copied as text, because the device is only passed by reference for the
            // call.
            changes.push_back({c, d.layout});
        });
    }
    PlayerInput* player = nullptr;
    std::vector<std::pair<InputUserChange, std::string>> changes;
    // Declared after changes and therefore destroyed before it, so the handler is detached while
    // the list it fills still exists.
    Subscription sub;
};

TEST_F(PlayerInputTest, SchemeFollowsTheLastUsedDevice) {
    EXPECT_EQ(player->currentControlScheme(), "Keyboard");
    in.Press("<Gamepad>/buttonSouth");
    Step();
    EXPECT_EQ(player->currentControlScheme(), "Gamepad");
    // Two devices in one frame: the later wins.
    in.Press("<Gamepad>/buttonEast");
    in.Press("<Mouse>/leftButton");
    Step();
    // The asset lists the mouse among the devices of the Touchscreen scheme, so a click selects
    // that scheme.
    EXPECT_EQ(player->currentControlScheme(), "Touchscreen");
    // A stick inside the dead zone is not use.
    in.SetStick("<Gamepad>/leftStick", {0.05f, 0});
    Step();
    EXPECT_EQ(player->currentControlScheme(), "Touchscreen");
    ASSERT_GE(changes.size(), 2u);
    // The device that comes with the change has the layout Touchscreen, although the press came
    // from the mouse.
    EXPECT_EQ(changes.back(), std::make_pair(InputUserChange::ControlSchemeChanged, std::string("Touchscreen")));
}

TEST_F(PlayerInputTest, NoAutoSwitchKeepsTheScheme) {
    player->neverAutoSwitchControlSchemes = true;
    in.Press("<Gamepad>/buttonSouth");
    Step();
    EXPECT_EQ(player->currentControlScheme(), "Keyboard");
    // Keeping the scheme also means that no change is announced.
    EXPECT_TRUE(changes.empty());
}

TEST_F(PlayerInputTest, LosingThePairedPadFallsBackOnTheKeyboard) {
    std::vector<InputDeviceChange> plug;
    auto s = InputSystem::onDeviceChange().Subscribe([&](const InputDevice&, InputDeviceChange c) { plug.push_back(c); });
    in.Press("<Gamepad>/buttonSouth");
    Step();
    ASSERT_EQ(player->currentControlScheme(), "Gamepad");
    in.DisconnectGamepad();
    Step();
    EXPECT_EQ(player->currentControlScheme(), "Keyboard");
    // Searched for anywhere in the list, because the switch to the keyboard may be announced after
    // the loss.
    EXPECT_TRUE(std::find(changes.begin(), changes.end(), std::make_pair(InputUserChange::DeviceLost, std::string("Gamepad"))) != changes.end());
    // A disconnected pad reads nothing; reconnecting is announced.
    EXPECT_FALSE(InputSystem::IsPressed("<Gamepad>/buttonSouth"));
    in.ConnectGamepad();
    Step();
    // The test never connected a pad before its first press, so the Added entry comes from that
    // scripted press. The same pad coming back is Reconnected, not a second Added.
    EXPECT_EQ(plug, (std::vector<InputDeviceChange>{InputDeviceChange::Added, InputDeviceChange::Removed, InputDeviceChange::Reconnected}));
}

// ---- on-screen joystick

TEST_F(InputActionTest, OnScreenJoystickFollowsAMouseDrag) {
    InputSystem::SetScreenSize({1000, 1000});
    auto* stick = GameObject::Create("Stick")->AddComponent<OnScreenJoystick>();
    // The centre is a fraction of the screen: 0.2 of 1000 is pixel 200, where the touch below
    // begins. The handle range is in pixels.
    stick->center = {0.2f, 0.2f};
    stick->handleRange = 100;
    Step();
    in.TouchDown({200, 200});
    in.TouchMove({250, 300});  // right 50, up 100 in pixels
    // The offset (50, 100) over the range of 100 gives (0.5, 1) with length 1.118; divided by that
    // length it becomes about (0.447, 0.894), which keeps the angle.
    Vector2 d = stick->Direction();
    EXPECT_NEAR(d.x, 0.4472f, 1e-3f);  // clamped to length 1
    EXPECT_NEAR(d.y, 0.8944f, 1e-3f);
    in.TouchUp();
    EXPECT_EQ(stick->Direction(), Vector2{});
    // A touch that starts outside the area does not grab it.
    in.TouchDown({900, 900});
    in.TouchMove({950, 900});
    EXPECT_EQ(stick->Direction(), Vector2{});
    in.TouchUp();
    // Dynamic: centred where the touch began.
    stick->dynamic = true;
    in.TouchDown({300, 400});
    in.TouchMove({330, 400});
    // Measured from the touch's own start, 30 pixels over 100 give 0.3. From the fixed centre at
    // 200 the offset would have been 130 pixels.
    EXPECT_NEAR(stick->Direction().x, 0.3f, 1e-5f);
}

}  // namespace
