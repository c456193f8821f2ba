/*
 * Checks that interface settings reach a HUD that is already built. The fixture loads a scene with
 * a settings manager and gives the same settings object to the manager and to the HUD's content.
 * The test changes that object, has the manager apply it, and compares the widgets with what they
 * showed before.
 */
#include <gtest/gtest.h>

#include "engine/platform/Display.h"
#include "engine/platform/HeadlessDisplay.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/RectTransform.h"
#include "game/Settings/GameSettings.h"
#include "game/Settings/SettingsManager.h"
#include "game/UI/GreenMode.h"
#include "game/UI/JoystickToggler.h"
#include "game/UI/OnscreenPrompts.h"
#include "game/Input/TextToInputIcon.h"
#include "game/UI/Timer.h"
#include "engine/ui/Graphic.h"
#include "game/UI/UISettingsAdjuster.h"
#include "HudFixture.h"

using namespace game;

namespace {

// The HUD under a settings manager: its panels, overlay, prompts and stick
// follow the interface settings.
class HudSettingsTest : public hud_test::HudFixture {
protected:
    // Installed by pointer, so the destructor has to uninstall it: its body runs before this
    // member is destroyed.
    engine::HeadlessDisplay display;
    GameSettings* live = nullptr;
    SettingsManager* manager = nullptr;

    HudSettingsTest() {
        engine::Display::Install(&display);
        live = Make<GameSettings>("PlayerSettings");
        live->resolutionWidth = 0;
        // The callback runs when the scene is loaded, not here. `live` has to exist by then, and
        // `manager` is null until LoadSceneNow() has run.
        world().RegisterScene("Hud", [this] {
            manager = engine::GameObject::Create("SettingsManager")->AddComponent<SettingsManager>();
            manager->playerSettings = live;
        });
        world().LoadSceneNow("Hud");
        // Set before BuildHud(), which reads the content, and the same object as the manager's, so
        // one change serves both.
        content.settings = live;
        content.holdButtonAction = "Use";
    }
    ~HudSettingsTest() override { engine::Display::Install(nullptr); }
};

TEST_F(HudSettingsTest, PanelsOverlayPromptsAndStickFollowTheSettings) {
    live->uiScale = 0.5f;  // scale 1: drawn exactly as without the setting
    live->uiOpacity = 1;
    BuildHud();
    ASSERT_NE(hud.adjuster, nullptr);
    ASSERT_FALSE(hud.abilityPrompts.empty());
    engine::RectTransform* timer = engine::RectTransform::Of(hud.timer->gameObject());
    // A copy taken at scale 1, kept as the base for the comparison after the change.
    engine::Rect atScaleOne = timer->ScreenRect();
    engine::CanvasGroup* stick = hud.joystickToggler->floatingJoystick.Get();
    // The effective alpha takes in the groups above the prompt, so it shows the panel opacity as
    // well as the prompt's own visibility.
    auto promptAlpha = [&] { return engine::CanvasGroup::EffectiveAlpha(hud.abilityPrompts.front()->gameObject()); };
    EXPECT_EQ(hud.greenMode->canvasGroup->alpha, 0);
    EXPECT_EQ(promptAlpha(), 0) << "prompts are off by default";
    EXPECT_EQ(stick->alpha, 1);

    live->uiScale = 1;
    live->uiOpacity = 0.4f;
    live->greenMode = true;
    live->onscreenPrompts = true;
    live->dynamicJoystick = true;
    // Carries the changed fields to the widgets in one go; the checks below follow without a frame
    // in between.
    manager->ApplySettingsToScene();
    // The setting is not the scale itself: 0.5 gives 1 and 1 gives 1.25.
    EXPECT_FLOAT_EQ(hud.adjuster->transform()->localScale.x, 1.25f);
    engine::Rect scaled = timer->ScreenRect();
    EXPECT_FLOAT_EQ(scaled.width, atScaleOne.width * 1.25f) << "the panels grow with the interface scale";
    EXPECT_FLOAT_EQ(engine::CanvasGroup::EffectiveAlpha(hud.timer->gameObject()), 0.4f);
    EXPECT_EQ(hud.greenMode->canvasGroup->alpha, 1);
    EXPECT_FLOAT_EQ(promptAlpha(), 0.4f);
    // The touch controls are hidden on the keyboard; shown, they catch up at once.
    ASSERT_FALSE(hud.touchRoot->gameObject()->activeInHierarchy());
    // No frame runs between this and the checks, so the stick has to take up the dynamic setting
    // as it is activated.
    hud.touchRoot->gameObject()->SetActive(true);
    EXPECT_EQ(stick->alpha, 0) << "the floating stick gives way to the dynamic one";
    EXPECT_FALSE(stick->interactable);
    // Green mode puts a green screen behind the panels, not over them.
    auto items = engine::BuildUIDrawList();
    ASSERT_FALSE(items.empty());
    // The list is drawn from front() onwards, so its first item lies behind all the others.
    EXPECT_EQ(items.front().graphic->gameObject(), hud.greenMode->gameObject());
}

}  // namespace
