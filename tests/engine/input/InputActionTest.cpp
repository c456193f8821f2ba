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

const char* kAsset = R"({
  "type": "InputActionAsset", "name": "TestControls",
  "controlSchemes": [
    { "name": "Keyboard", "bindingGroup": "Keyboard", "devices": ["Keyboard"] },
    { "name": "Gamepad", "bindingGroup": "Gamepad", "devices": ["Gamepad"] },
    { "name": "Touchscreen", "bindingGroup": "Touchscreen", "devices": ["Touchscreen", "Mouse"] } ],
  "maps": [
    { "name": "Ingame", "actions": [
      { "name": "Attack", "type": "Button", "bindings": [
        { "path": "<Keyboard>/j", "groups": "Keyboard" },
        { "path": "<Gamepad>/buttonWest", "groups": "Gamepad" } ] },
      { "name": "Move", "type": "Value", "bindings": [
        { "path": "2DVector", "composite": true },
        { "name": "up", "path": "<Keyboard>/w", "groups": "Keyboard", "part": true },
        { "name": "down", "path": "<Keyboard>/s", "groups": "Keyboard", "part": true },
        { "name": "left", "path": "<Keyboard>/a", "groups": "Keyboard", "part": true },
        { "name": "right", "path": "<Keyboard>/d", "groups": "Keyboard", "part": true },
        { "path": "<Gamepad>/leftStick", "groups": "Gamepad" } ] } ] },
    { "name": "UI", "actions": [
      { "name": "Close", "type": "Button", "bindings": [
        { "path": "<Keyboard>/escape", "groups": "Keyboard" },
        { "path": "<Touchscreen>/press", "groups": "Touchscreen" } ] } ] } ]
})";

class InputActionTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        ContentErrors errors;
        ASSERT_TRUE(AssetRegistry::Get().LoadText(kAsset, "input/test.json", errors)) << errors.ToString();
        asset = AssetRegistry::Get().Find<InputActionAsset>("TestControls");
        ASSERT_NE(asset, nullptr);
        asset->Enable();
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
    EXPECT_TRUE(attack->WasPressedThisFrame());
    EXPECT_FALSE(attack->IsPressed());
}

TEST_F(InputActionTest, DisabledActionReadsNothing) {
    in.Press("<Keyboard>/j");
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
    EXPECT_NEAR(v.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(v.x, v.y, 1e-6f);
    in.Release("<Keyboard>/w");
    in.Release("<Keyboard>/d");

    struct Case { float raw; float deadzone; float expected; };
    for (Case c : {Case{0.1f, 0.125f, 0.0f}, Case{0.525f, 0.125f, 0.5f}, Case{1.0f, 0.125f, 1.0f}, Case{0.3f, 0.4f, 0.0f}}) {
        InputSettings::defaultDeadzoneMin = c.deadzone;
        in.SetStick("<Gamepad>/leftStick", {c.raw, 0});
        Step();
        EXPECT_NEAR(move->ReadVector2().x, c.expected, 1e-5f) << "raw " << c.raw << " dead zone " << c.deadzone;
    }
}

TEST_F(InputActionTest, DisplayStringsAndGroupSearch) {
    EXPECT_EQ(attack->GetBindingDisplayString(0), "J");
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
        R"({"type":"InputActionAsset","name":"Bad","maps":[{"name":"M","actions":[{"name":"A","bindings":[{"path":"<Keyboard>/nokey"}]}]}]})",
        "input/bad.json", errors));
    EXPECT_TRUE(errors.Contains("<Keyboard>/nokey")) << errors.ToString();
}

// ---- rebinding and overrides

TEST_F(InputActionTest, RebindTakesTheNextControlOfTheBindingsDevice) {
    bool done = false;
    auto op = attack->PerformInteractiveRebinding(0);
    op->WithControlsExcluding("<Mouse>").OnComplete([&](RebindingOperation&) { done = true; }).Start();
    in.Press("<Mouse>/leftButton");     // excluded
    in.Press("<Gamepad>/buttonSouth");  // another device than the binding's
    Step();
    EXPECT_FALSE(done);
    in.Press("<Keyboard>/k");
    Step();
    EXPECT_TRUE(done);
    EXPECT_EQ(attack->bindings[0].effectivePath(), "<Keyboard>/k");
    in.Release("<Keyboard>/k");
    Step();
    in.Press("<Keyboard>/k");
    Step();
    EXPECT_TRUE(attack->WasPressedThisFrame());
}

TEST_F(InputActionTest, RebindCancelsThroughItsCancelControl) {
    bool canceled = false;
    auto op = attack->PerformInteractiveRebinding(0);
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
    EXPECT_FALSE(asset->LoadBindingOverridesFromJson(R"({"other":1})"));
    EXPECT_EQ(attack->bindings[0].effectivePath(), "<Keyboard>/k");
    EXPECT_EQ(log().Count(LogLevel::Error), 2u);

    // Bad entries are skipped, good ones kept.
    ASSERT_TRUE(asset->LoadBindingOverridesFromJson(
        R"({"bindings":[{"action":"Ingame/Attack","index":9,"path":"<Keyboard>/x"},
                         {"action":"Ingame/Attack","index":1,"path":"<Keyboard>/rm -rf"},
                         {"action":"Ingame/Attack","index":1,"path":"<Gamepad>/buttonNorth"}]})"));
    EXPECT_EQ(attack->bindings[0].effectivePath(), "<Keyboard>/j");
    EXPECT_EQ(attack->bindings[1].effectivePath(), "<Gamepad>/buttonNorth");
}

// ---- schemes and devices

class PlayerInputTest : public InputActionTest {
protected:
    void SetUp() override {
        InputActionTest::SetUp();
        auto* go = GameObject::Create("Player");
        player = go->AddComponent<PlayerInput>();
        player->actions = asset;
        Step();
        sub = PlayerInput::onUserChange().Subscribe([this](PlayerInput&, InputUserChange c, const InputDevice& d) {
            changes.push_back({c, d.layout});
        });
    }
    PlayerInput* player = nullptr;
    std::vector<std::pair<InputUserChange, std::string>> changes;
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
    EXPECT_EQ(player->currentControlScheme(), "Touchscreen");
    // A stick inside the dead zone is not use.
    in.SetStick("<Gamepad>/leftStick", {0.05f, 0});
    Step();
    EXPECT_EQ(player->currentControlScheme(), "Touchscreen");
    ASSERT_GE(changes.size(), 2u);
    EXPECT_EQ(changes.back(), std::make_pair(InputUserChange::ControlSchemeChanged, std::string("Touchscreen")));
}

TEST_F(PlayerInputTest, NoAutoSwitchKeepsTheScheme) {
    player->neverAutoSwitchControlSchemes = true;
    in.Press("<Gamepad>/buttonSouth");
    Step();
    EXPECT_EQ(player->currentControlScheme(), "Keyboard");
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
    EXPECT_TRUE(std::find(changes.begin(), changes.end(), std::make_pair(InputUserChange::DeviceLost, std::string("Gamepad"))) != changes.end());
    // A disconnected pad reads nothing; reconnecting is announced.
    EXPECT_FALSE(InputSystem::IsPressed("<Gamepad>/buttonSouth"));
    in.ConnectGamepad();
    Step();
    EXPECT_EQ(plug, (std::vector<InputDeviceChange>{InputDeviceChange::Added, InputDeviceChange::Removed, InputDeviceChange::Reconnected}));
}

// ---- on-screen joystick

TEST_F(InputActionTest, OnScreenJoystickFollowsAMouseDrag) {
    InputSystem::SetScreenSize({1000, 1000});
    auto* stick = GameObject::Create("Stick")->AddComponent<OnScreenJoystick>();
    stick->center = {0.2f, 0.2f};
    stick->handleRange = 100;
    Step();
    in.TouchDown({200, 200});
    in.TouchMove({250, 300});  // right 50, up 100 in pixels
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
    EXPECT_NEAR(stick->Direction().x, 0.3f, 1e-5f);
}

}  // namespace
