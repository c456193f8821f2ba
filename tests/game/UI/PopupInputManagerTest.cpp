/*
 * Popups are opened here against a real InputManager with the loaded game content, to check which
 * input switches they hold and how selection scrolls a list. SetUp loads a small scene with the
 * input object, a canvas and an event system, and the tests then add popups or a scroll view under
 * that canvas. Stacked popups share the manager's switches and the time scale, so these are
 * checked after each close. The scrolling test switches to the gamepad scheme before it builds its
 * rows.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Time.h"
#include "engine/input/InputDevices.h"
#include "engine/input/PlayerInput.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "game/UI/ScrollCenterElement.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/Input/InputManager.h"
#include "game/UI/Popup.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Popups against the real input manager and the game's input content.
class PopupInputManagerTest : public testing_support::TestWorld {
protected:
    game::InputManager* manager = nullptr;
    void SetUp() override {
        // The content must be loaded first, because the scene callback looks up the PlayerControls
        // and UINavigation assets in the registry.
        LoadGameContent();
        world().RegisterScene("Boot", [] {
            auto& reg = AssetRegistry::Get();
            auto* go = GameObject::Create("Input");
            auto* pi = go->AddComponent<PlayerInput>();
            pi->actions = reg.Find<InputActionAsset>("PlayerControls");
            auto* m = go->AddComponent<game::InputManager>();
            m->uiNavigate = reg.Find<InputActionAsset>("UINavigation");
            GameObject::Create("Canvas")->AddComponent<Canvas>();
            GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        });
        world().LoadSceneNow("Boot");
        Step();
        manager = game::InputManager::Instance();
        ASSERT_NE(manager, nullptr);
        // Gives the manager 0.6 s to settle before a test reads its state.
        StepSeconds(0.6f);
    }
    game::Popup* Make(const std::string& name) {
        // The flags are assigned after the component is added, so waking waits until they are in
        // place.
        world().BeginDeferAwake();
        GameObject* go = GameObject::Create(name, world().Find("Canvas")->transform());
        RectTransform::Ensure(go);
        go->AddComponent<CanvasGroup>();
        auto* p = go->AddComponent<game::Popup>();
        p->freezeTimeScale = true;
        p->disableInputsWhenOpen = true;
        p->disableCloseInputWhenOpen = true;
        p->disableSettingsWhenOpen = true;
        world().EndDeferAwake();
        return p;
    }
    // Looks up the map by name among the player's actions. It also returns false when there is no
    // such map, which is why the stacking test first asserts that it is true.
    bool IngameOn() {
        for (auto& m : manager->playerInput->actions->maps)
            if (m.name == "Ingame") return m.enabled();
        return false;
    }
};

}  // namespace

TEST_F(PopupInputManagerTest, StackedPopupsHoldTheInputManagersSwitchesUntilBothClose) {
    ASSERT_TRUE(IngameOn());
    ASSERT_NE(manager->closeAction(), nullptr);
    // Both closing orders are run, with a fresh pair of popups each time. Whichever closes first,
    // the switches must stay held until the second one has closed too.
    for (bool innerFirst : {true, false}) {
        game::Popup* a = Make("A");
        game::Popup* b = Make("B");
        a->Display();
        b->Display();
        Step(20);
        EXPECT_FALSE(IngameOn());
        // Holders are counted per popup, so two open popups make two. A plain on/off flag would be
        // released by the first Hide.
        EXPECT_EQ(manager->CloseOffHolderCount(), 2u);
        EXPECT_EQ(manager->SettingsOffHolderCount(), 2u);
        (innerFirst ? b : a)->Hide();
        Step(20);
        EXPECT_FALSE(IngameOn()) << "innerFirst=" << innerFirst;
        EXPECT_FALSE(manager->closeAction()->enabled());
        EXPECT_EQ(Time::timeScale, 0.0f);
        (innerFirst ? a : b)->Hide();
        Step(20);
        EXPECT_TRUE(IngameOn());
        EXPECT_TRUE(manager->closeAction()->enabled());
        EXPECT_EQ(manager->SettingsOffHolderCount(), 0u);
        EXPECT_EQ(Time::timeScale, 1.0f);
    }
}

TEST_F(PopupInputManagerTest, GamepadSelectionCentresTheEntryHoverSelectionDoesNot) {
    ScriptedInput in;
    int pad = in.ConnectGamepad();
    ASSERT_TRUE(manager->playerInput->SwitchCurrentControlScheme("Gamepad", *InputSystem::FindDevice(pad)));
    world().BeginDeferAwake();
    GameObject* view = GameObject::Create("View", world().Find("Canvas")->transform());
    RectTransform::Ensure(view)->sizeDelta = {200, 300};
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = GameObject::Create("Content", view->transform());
    auto* crt = RectTransform::Ensure(content);
    crt->sizeDelta = {200, 1000};
    // Anchors and pivot sit at the top centre, so positions count downwards from the top edge.
    // With a content height of 1000 in a view of 300, 700 can be scrolled.
    crt->anchorMin = crt->anchorMax = crt->pivot = {0.5f, 1};
    scroll->content = crt;
    std::vector<Button*> rows;
    for (int i = 0; i < 10; ++i) {
        GameObject* row = GameObject::Create("Row" + std::to_string(i), content->transform());
        auto* rt = RectTransform::Ensure(row);
        rt->sizeDelta = {200, 100};
        rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 1};
        // Row i starts 100 * i below the top: row 5 spans 500 to 600, and its centre is at 550.
        rt->SetAnchoredPosition({0, -100.0f * static_cast<float>(i)});
        row->AddComponent<Image>();
        rows.push_back(row->AddComponent<Button>());
        row->AddComponent<game::ScrollCenterElement>();
    }
    world().EndDeferAwake();
    PointerEventData e;
    // The pointer enters the row before it is selected, which marks the selection as a hover. Row
    // 8 is a telling choice: its centre at 850 would need a scroll of 850 - 150 = 700, right to
    // the bottom, yet the view must stay at 1.
    rows[8]->GetComponent<game::ScrollCenterElement>()->OnPointerEnter(e);
    rows[8]->Select();
    Step(10);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    // No pointer entered this row, so the selection counts as navigation and the view scrolls to
    // centre it, ending near 0.571 less than the top value of 1, at about 0.429.
    rows[5]->Select();
    Step(10);
    // Row 5's centre is 550 down; the view's centre 150: 400 of 700 scrollable.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - 400.0f / 700.0f, 1e-4f);
}
