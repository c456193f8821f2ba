/*
 * Drives the controls page with scripted key presses and checks what a rebind changes: the binding
 * itself, the row's text, the saved preference, and which action maps are off while a row listens.
 * The fixture boots a scene with the input manager, then builds the page and opens its popup. A
 * test picks a row by action, part and scheme, starts a listen and feeds it keys. The open page
 * counts as one holder of play and a listening row as a second, so the holder count tells whether
 * the row has let go.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Prefs.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputDevices.h"
#include "engine/input/PlayerInput.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "game/Input/BindingOverridesStore.h"
#include "game/Input/InputManager.h"
#include "game/Templates/ControlsScreenTemplate.h"
#include "game/UI/DeviceIconsExample.h"
#include "engine/ui/Selectable.h"
#include "game/UI/Popup.h"
#include "game/UI/TabManager.h"
#include "game/Variables/BoolVariable.h"
#include "game/UI/PopupInputs.h"
#include "game/UI/RebindActionUI.h"
#include "support/TempDataDir.h"
#include "support/TestWorld.h"

using namespace engine;
using game::ControlsScreen;
using game::RebindActionUI;

namespace {

// The controls page on the game's own input content, with the input manager,
// in a data folder of its own.
class RebindScreenTest : public testing_support::TestWorld {
protected:
    // Declared before the other members, so it is built before them and destroyed after them.
    testing_support::TempDataDir data;
    game::InputManager* manager = nullptr;
    InputActionAsset* controls = nullptr;
    InputActionAsset* menu = nullptr;
    ControlsScreen screen;
    ScriptedInput in;

    void SetUp() override {
        LoadGameContent();
        controls = AssetRegistry::Get().Find<InputActionAsset>("PlayerControls");
        menu = AssetRegistry::Get().Find<InputActionAsset>("UINavigation");
        BootInput();
        world().Instantiate(Template{"Screen", [&](GameObject& go) { screen = game::ControlsScreenTemplate::Build(go.transform(), controls, menu); }});
        Step();
        // The open page is itself a holder of play: tests start with a count of 1 and the Ingame
        // map off.
        screen.popup->Display();
        StepSeconds(1);
    }
    void BootInput() {
        world().RegisterScene("Boot", [this] {
            auto* go = GameObject::Create("Input");
            go->AddComponent<PlayerInput>()->actions = controls;
            go->AddComponent<game::InputManager>()->uiNavigate = menu;
            GameObject::Create("Canvas")->AddComponent<Canvas>();
            GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        });
        world().LoadSceneNow("Boot");
        Step();
        manager = game::InputManager::Instance();
        ASSERT_NE(manager, nullptr);
        StepSeconds(0.6f);
    }
    bool MapOn(InputActionAsset* asset, const char* map) { return asset->FindActionMap(map)->enabled(); }
    // A manager without a close action counts as off, so the null check comes before the read.
    bool CloseOn() { return manager->closeAction() && manager->closeAction()->enabled(); }
    // Press and release each get a frame of their own, so the two changes are seen apart. A test
    // that must look while the key is still down presses and releases by itself.
    void Tap(const std::string& path) {
        in.Press(path);
        Step();
        in.Release(path);
        Step();
    }
    // Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    // The part is empty for a binding that is not one piece of a composite such as Navigate.
    RebindActionUI* Row(const char* action, const char* part, const char* scheme) {
        RebindActionUI* r = screen.Row(action, part, scheme);
        EXPECT_NE(r, nullptr) << action << " " << part << " " << scheme;
        return r;
    }
    std::string Shown(RebindActionUI* r) { return r->m_BindingText->text; }
};

TEST_F(RebindScreenTest, RowsCoverEveryKeyboardAndGamepadBindingOfPlayAndTheMenusNavigateAndSubmit) {
    std::vector<std::string> keyboard, gamepad;
    for (auto* r : screen.keyboardRows) keyboard.push_back(r->m_ActionName + ":" + Shown(r));
    for (auto* r : screen.gamepadRows) gamepad.push_back(r->m_ActionName + ":" + Shown(r));
    // Move by its eight keyboard parts; Dash's two keys; the menu's arrows, WASD and Submit's two keys.
    EXPECT_EQ(keyboard.size(), 8u + 5u + 2u + 8u + 2u);
    // The keyboard rows are checked by their total, 25, and by three samples that must each occur
    // exactly once, so their order is free here.
    EXPECT_EQ(std::count(keyboard.begin(), keyboard.end(), "Ingame/Move:W"), 1);
    EXPECT_EQ(std::count(keyboard.begin(), keyboard.end(), "UI/Navigate:Down Arrow"), 1);
    EXPECT_EQ(std::count(keyboard.begin(), keyboard.end(), "UI/Submit:Enter"), 1);
    // Compared as a whole list: a change in the order of the gamepad rows fails here as well as a
    // change in their text.
    EXPECT_EQ(gamepad, (std::vector<std::string>{"Ingame/Attack:Button West", "Ingame/Mine:Button South",
                                                 "Ingame/Zoom:Left Trigger", "Ingame/Blast:Right Shoulder",
                                                 "Ingame/Energise:Button North", "Ingame/Dash:Button East",
                                                 "UI/Submit:Button South"}));
    EXPECT_EQ(screen.tabs->tabList.size(), 3u);
    EXPECT_EQ(screen.keyboardRows.front()->m_ActionLabel->text, "Move");
}

TEST_F(RebindScreenTest, ARebindListensWithPlayAndMenuOffAndTakesTheNextKey) {
    RebindActionUI* down = Row("UI/Navigate", "down", "Keyboard");
    down->StartInteractiveRebind();
    EXPECT_TRUE(down->IsListening());
    EXPECT_TRUE(screen.overlay->activeSelf());
    // Play is held off by the row itself, besides the open page.
    EXPECT_EQ(game::PopupInputs::IngameOffHolders(), 2u);
    // With the menu's map off, the key being bound cannot also move the selection.
    EXPECT_FALSE(MapOn(menu, "UI"));
    EXPECT_FALSE(CloseOn());
    Tap("<Keyboard>/n");
    EXPECT_FALSE(down->IsListening());
    EXPECT_FALSE(screen.overlay->activeSelf());
    EXPECT_EQ(Shown(down), "N");
    // Index 2 is the binding that the "down" row edits; the text on the row and the path in the
    // asset are checked apart because they are separate state.
    EXPECT_EQ(menu->FindAction("UI/Navigate")->bindings[2].effectivePath(), "<Keyboard>/n");
    // Back from 2 to 1: the row has let go and the open page still holds play off.
    EXPECT_EQ(game::PopupInputs::IngameOffHolders(), 1u);
    EXPECT_TRUE(MapOn(menu, "UI"));
    // The close action only 0.1 s (real time) after the listen ended.
    EXPECT_FALSE(CloseOn());
    StepSeconds(0.11f);
    EXPECT_TRUE(CloseOn());
    // Saved for the next start, by binding id.
    Prefs::WaitForBackgroundWrites();
    std::string saved = Prefs::GetString("bindings/UINavigation");
    // The id and the path are searched for one by one, so the test does not depend on the layout
    // of the saved text.
    EXPECT_NE(saved.find(menu->FindAction("UI/Navigate")->bindings[2].id), std::string::npos) << saved;
    EXPECT_NE(saved.find("<Keyboard>/n"), std::string::npos) << saved;
}

TEST_F(RebindScreenTest, EscapeCancelsWithoutChangeAndReachesNothingElse) {
    RebindActionUI* attack = Row("Ingame/Attack", "", "Keyboard");
    attack->StartInteractiveRebind();
    // Pressed without a release: the key stays down through the checks below, so a close action
    // that reacted to a held key would show up.
    in.Press("<Keyboard>/escape");
    Step();
    EXPECT_FALSE(attack->IsListening());
    EXPECT_EQ(Shown(attack), "J");
    // The press that cancelled does not close the page or count as the close input.
    EXPECT_FALSE(AssetRegistry::Get().Find<game::BoolVariable>("UICloseInput")->value);
    // Longer than the 0.1 s for which the close action stays off after a listen, so the action is
    // on again while Escape is still down.
    StepSeconds(0.2f);
    EXPECT_TRUE(screen.popup->IsDisplaying());
    EXPECT_FALSE(AssetRegistry::Get().Find<game::BoolVariable>("UICloseInput")->value);
    EXPECT_TRUE(CloseOn());
    in.Release("<Keyboard>/escape");
    Step();
    // No override was written at all, not even one that equals the default.
    EXPECT_EQ(controls->FindAction("Ingame/Attack")->bindings[0].overridePath, "");
}

TEST_F(RebindScreenTest, ADuplicateIsRefusedKeepsThePreviousControlAndListensAgainWithCloseHeld) {
    InputAction* attack = controls->FindAction("Ingame/Attack");
    // Starts from an override so that the previous control, L, differs from the default, J. A
    // refusal that fell back to the default would otherwise look the same as one that kept the
    // control.
    attack->ApplyBindingOverride(0, "<Keyboard>/l");
    RebindActionUI* row = Row("Ingame/Attack", "", "Keyboard");
    row->StartInteractiveRebind();
    Tap("<Keyboard>/k");  // Mine's key
    EXPECT_TRUE(row->IsListening());
    EXPECT_EQ(attack->bindings[0].effectivePath(), "<Keyboard>/l");
    EXPECT_EQ(screen.duplicateNotice->alpha, 1);
    // Twice the 0.1 s delay of a finished listen. The close action is still off after it, so the
    // renewed listen is what holds it.
    StepSeconds(0.2f);
    EXPECT_FALSE(CloseOn());
    // Still 2 and not 3: listening again after the refusal adds no further hold.
    EXPECT_EQ(game::PopupInputs::IngameOffHolders(), 2u);
    // No other action uses X, so this key is taken, and the notice goes away with it.
    Tap("<Keyboard>/x");
    EXPECT_FALSE(row->IsListening());
    EXPECT_EQ(attack->bindings[0].effectivePath(), "<Keyboard>/x");
    EXPECT_EQ(screen.duplicateNotice->alpha, 0);
}

TEST_F(RebindScreenTest, SwitchingARowOffMidListenCancelsItAsTheUserWould) {
    InputAction* submit = menu->FindAction("UI/Submit");
    // Checked first, because the last check on this action, that it is enabled again, would mean
    // nothing if it had been off from the start.
    ASSERT_TRUE(submit->enabled());
    RebindActionUI* row = Row("UI/Submit", "", "Keyboard");
    row->StartInteractiveRebind();
    EXPECT_FALSE(submit->enabled());
    // No frame is stepped before the checks, so the cancel has to happen within this call.
    row->gameObject()->SetActive(false);
    EXPECT_FALSE(row->IsListening());
    EXPECT_EQ(game::PopupInputs::IngameOffHolders(), 1u);
    EXPECT_TRUE(MapOn(menu, "UI"));
    // On at once, unlike after a key was taken, where the close action waits 0.1 s.
    EXPECT_TRUE(CloseOn());
    EXPECT_TRUE(submit->enabled());
    // The listen is gone, so a key pressed now must not reach the binding, which keeps Enter.
    Tap("<Keyboard>/p");
    EXPECT_EQ(submit->bindings[0].effectivePath(), "<Keyboard>/enter");
}

TEST_F(RebindScreenTest, ListeningUnderAPausedGameNeverWakesGameplay) {
    // The page holds play off as the pause menu under it would.
    ASSERT_FALSE(MapOn(controls, "Ingame"));
    RebindActionUI* row = Row("Ingame/Zoom", "", "Keyboard");
    row->StartInteractiveRebind();
    Tap("<Keyboard>/v");
    EXPECT_EQ(Shown(row), "V");
    EXPECT_FALSE(MapOn(controls, "Ingame"));
    // The first listen ended with a key, this one ends with a cancel. Both ways give up only the
    // row's own hold, so the page's hold must keep the map off.
    row->StartInteractiveRebind();
    Tap("<Keyboard>/escape");
    EXPECT_FALSE(MapOn(controls, "Ingame"));
    // Hiding the page drops the last hold. The second that follows leaves time for it to close
    // before play is expected back.
    screen.popup->Hide();
    StepSeconds(1);
    EXPECT_TRUE(MapOn(controls, "Ingame"));
}

TEST_F(RebindScreenTest, ResetGivesBackTheDefaultAndUndoesTheSwapItCaused) {
    InputAction* attack = controls->FindAction("Ingame/Attack");
    InputAction* mine = controls->FindAction("Ingame/Mine");
    // Sets up a swap: Attack goes from J to L and Mine from K to J. Resetting Attack needs J back,
    // so Mine is handed the key Attack gives up, L, and not its own default K.
    attack->ApplyBindingOverride(0, "<Keyboard>/l");
    mine->ApplyBindingOverride(0, "<Keyboard>/j");  // took Attack's default
    RebindActionUI* attackRow = Row("Ingame/Attack", "", "Keyboard");
    RebindActionUI* mineRow = Row("Ingame/Mine", "", "Keyboard");
    EXPECT_EQ(Shown(mineRow), "J");  // rows follow overrides made anywhere
    attackRow->ResetToDefault();
    EXPECT_EQ(attack->bindings[0].effectivePath(), "<Keyboard>/j");
    EXPECT_EQ(mine->bindings[0].effectivePath(), "<Keyboard>/l");
    EXPECT_EQ(Shown(attackRow), "J");
    EXPECT_EQ(Shown(mineRow), "L");
}

// Binding 0 of Attack is the keyboard's and binding 1 the gamepad's. The keyboard reset must clear
// overrides in both assets, play's and the menu's, and leave binding 1 alone.
TEST_F(RebindScreenTest, ASchemeResetLeavesTheOtherSchemesOverrides) {
    InputAction* attack = controls->FindAction("Ingame/Attack");
    attack->ApplyBindingOverride(0, "<Keyboard>/l");
    attack->ApplyBindingOverride(1, "<Gamepad>/buttonNorth");
    menu->FindAction("UI/Navigate")->ApplyBindingOverride(2, "<Keyboard>/n");
    screen.resetKeyboard->Press();
    EXPECT_EQ(attack->bindings[0].overridePath, "");
    EXPECT_EQ(menu->FindAction("UI/Navigate")->bindings[2].overridePath, "");
    EXPECT_EQ(attack->bindings[1].overridePath, "<Gamepad>/buttonNorth");
}

TEST_F(RebindScreenTest, AnUnreadableBindingIdIsNotFound) {
    struct Case {
        const char* id;
    } cases[] = {{"not-a-guid"}, {"00000000-0000-0000-0000-000000000000"}};
    for (auto& c : cases) {
        // Cleared in each round, so the error logged for one id cannot satisfy the check for the
        // next.
        log().Clear();
        RebindActionUI* row = Row("Ingame/Attack", "", "Keyboard");
        // Both rounds use the same row, so its real id is kept and put back at the end.
        std::string keep = row->m_BindingId;
        row->m_BindingId = c.id;
        row->StartInteractiveRebind();
        row->ResetToDefault();
        EXPECT_FALSE(row->IsListening()) << c.id;
        EXPECT_TRUE(log().Contains(LogLevel::Error, std::string("Cannot find binding with ID '") + c.id + "' on 'Ingame/Attack'")) << c.id;
        // Only the page's hold: a start that finds no binding must take none, since no listen
        // would follow to release it.
        EXPECT_EQ(game::PopupInputs::IngameOffHolders(), 1u);
        row->m_BindingId = keep;
    }
}

TEST_F(RebindScreenTest, PadRowsShowTheirPadsGlyphsAndKeyRowsTheirText) {
    RebindActionUI* pad = Row("Ingame/Mine", "", "Gamepad");
    auto iconOf = [](RebindActionUI* r) {
        // The icon is found by position, as the second child of the label's parent. Reordering the
        // row's children breaks this lookup.
        return r->m_BindingText->transform()->parent()->GetChild(1)->gameObject();
    };
    EXPECT_TRUE(iconOf(pad)->activeSelf());
    EXPECT_FALSE(pad->m_BindingText->gameObject()->activeSelf());
    EXPECT_EQ(iconOf(pad)->GetComponent<Image>()->sprite, "ButtonSouth");
    int id = in.ConnectGamepad("Wireless Controller");
    InputSystem::SetDeviceVariant(id, "DualShockGamepad");
    // The row is asked to redraw after the pad's variant is set. The binding stays the same and
    // only the glyph changes, from ButtonSouth to Cross.
    pad->UpdateBindingDisplay();
    EXPECT_EQ(iconOf(pad)->GetComponent<Image>()->sprite, "Cross");
    RebindActionUI* key = Row("Ingame/Mine", "", "Keyboard");
    EXPECT_TRUE(key->m_BindingText->gameObject()->activeSelf());
    EXPECT_FALSE(iconOf(key)->activeSelf());
}

TEST_F(RebindScreenTest, RebindsSurviveARestartAndBadSavedTextIsIgnored) {
    RebindActionUI* row = Row("Ingame/Attack", "", "Keyboard");
    row->StartInteractiveRebind();
    Tap("<Keyboard>/u");
    Prefs::WaitForBackgroundWrites();
    // A new start: nothing in memory, the preference file read again.
    controls->RemoveAllBindingOverrides();
    // The write must have finished before this call, because Restore then has only the file to
    // read from.
    Prefs::Reset();
    EXPECT_TRUE(game::BindingOverridesStore::Restore(controls));
    EXPECT_EQ(controls->FindAction("Ingame/Attack")->bindings[0].effectivePath(), "<Keyboard>/u");

    // Clears the restored U first, so that J at the end shows that the bad text changed nothing.
    controls->RemoveAllBindingOverrides();
    Prefs::SetString("bindings/PlayerControls", "{broken");
    EXPECT_FALSE(game::BindingOverridesStore::Restore(controls));
    EXPECT_TRUE(log().Contains(LogLevel::Warning, "saved key bindings of PlayerControls were ignored"));
    EXPECT_EQ(controls->FindAction("Ingame/Attack")->bindings[0].effectivePath(), "<Keyboard>/j");
}

}  // namespace
