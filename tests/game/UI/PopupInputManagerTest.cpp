#include <gtest/gtest.h>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Time.h"
#include "engine/input/PlayerInput.h"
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
        StepSeconds(0.6f);
    }
    game::Popup* Make(const std::string& name) {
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
    for (bool innerFirst : {true, false}) {
        game::Popup* a = Make("A");
        game::Popup* b = Make("B");
        a->Display();
        b->Display();
        Step(20);
        EXPECT_FALSE(IngameOn());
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
