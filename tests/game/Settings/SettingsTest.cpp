/*
 * Pins down how player settings travel from the settings asset to the scene. The first two tests
 * check plain values and the upscaler mapping. The rest share a fixture with a settings manager
 * and cameras; they change the live asset, directly or through UI controls, and read the result
 * from RenderSettings, the render pipeline or the components. A direct write shows up when
 * ApplySettingsToScene runs or a scene loads, while a bound control writes and applies in one go.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "game/Settings/GameSettings.h"
#include "game/Settings/PerformanceModeToggler.h"
#include "game/Settings/RenderSettings.h"
#include "game/Settings/ResetSettingToDefault.h"
#include "game/Settings/SettingBinder.h"
#include "game/Settings/SettingsManager.h"
#include "support/TestWorld.h"

using namespace game;
using engine::LogLevel;

// Guards the values of a fresh GameSettingsValues and the size of the field table, so adding a
// setting means updating the count here.
TEST(GameSettingsTest, CodeDefaultsAndCopySkipsTheThreeDeviceSettings) {
    GameSettingsValues d;
    EXPECT_EQ(GameSettings::Fields().size(), 24u);
    EXPECT_EQ(d.sfxVolume, 0.5f);
    EXPECT_EQ(d.masterVolume, 0.0f);
    EXPECT_EQ(d.resolutionWidth, 1920);
    EXPECT_EQ(d.resolutionHeight, 1080);
    EXPECT_TRUE(d.fullScreen && d.postProcessing && d.ambientOcclusion && d.zoomOutMotion);
    EXPECT_EQ(d.upscaling, UpscalingSettings::Balanced);
    EXPECT_EQ(d.uiScale, 0.33f);
    EXPECT_EQ(d.deadzone, 0.0f);
    GameSettingsValues a, b;
    // These three flags must stay as the target has them, while greenMode and deadzone must come
    // across. CopySettings takes the target first and the source second.
    b.hapticFeedback = b.dynamicJoystick = b.alwaysMaxSpeed = true;
    b.greenMode = true;
    b.deadzone = 0.2f;
    GameSettings::CopySettings(a, b);
    EXPECT_FALSE(a.hapticFeedback || a.dynamicJoystick || a.alwaysMaxSpeed);
    EXPECT_TRUE(a.greenMode);
    EXPECT_EQ(a.deadzone, 0.2f);
}

// Each pair is a setting's number and the upscaler level expected for it. Numbers outside 0 to 4,
// such as 9 and -1, must give 4, the same level as setting 0.
TEST(GameSettingsTest, UpscalerMapping) {
    struct Case {
        int setting;
        int level;
    } cases[] = {{0, 4}, {1, 3}, {2, 5}, {3, 6}, {4, 0}, {9, 4}, {-1, 4}};
    for (auto& c : cases) EXPECT_EQ(SettingsManager::ConvertUpscaleQuality(static_cast<UpscalingSettings>(c.setting)), c.level) << c.setting;
}

// Loads a scene with one manager wired to a live asset and a mobile default asset. The pointers to
// scene objects are filled by the scene's build function, so they are null until the load in the
// constructor has run.
class SettingsManagerTest : public testing_support::TestWorld {
protected:
    GameSettings* live = nullptr;
    GameSettings* mobile = nullptr;
    SettingsManager* manager = nullptr;
    engine::Camera* camera = nullptr;
    engine::FollowCamera* follow = nullptr;

    SettingsManagerTest() {
        live = engine::AssetRegistry::Get().Create<GameSettings>("PlayerSettings");
        mobile = engine::AssetRegistry::Get().Create<GameSettings>("MobileDefaults");
        world().RegisterScene("Settings", [this] {
            auto* go = engine::GameObject::Create("SettingsManager");
            manager = go->AddComponent<SettingsManager>();
            manager->playerSettings = live;
            manager->defaultSettings.mobile = mobile;
            auto* cam = engine::GameObject::Create("Main Camera");
            cam->tag = "MainCamera";
            camera = cam->AddComponent<engine::Camera>();
            cam->AddComponent<engine::CameraBrain>();
            follow = engine::GameObject::Create("Follow")->AddComponent<engine::FollowCamera>();
        });
        world().LoadSceneNow("Settings");
        Step(2);
    }

    // Builds a control with a binder and a child label, then runs one frame in which the binder
    // looks up its field. The field name and label are set inside the build function, so they are
    // in place by then. A misspelt name still returns a binder, with IsBound false.
    template <class Control>
    std::pair<Control*, SettingBinder*> Bound(const std::string& field, engine::Text** labelOut = nullptr) {
        Control* control = nullptr;
        SettingBinder* binder = nullptr;
        world().Instantiate(engine::Template{"Control", [&](engine::GameObject& go) {
            control = go.AddComponent<Control>();
            binder = go.AddComponent<SettingBinder>();
            binder->settingFieldName = field;
            auto* text = engine::GameObject::Create("Label", go.transform())->AddComponent<engine::Text>();
            binder->label = text;
            if (labelOut) *labelOut = text;
        }});
        Step();
        return {control, binder};
    }
};

// Performance mode swaps the render scale, 0.4 when on and 0.65 when off here, and the toggler
// switches its sprite off and on to match.
TEST_F(SettingsManagerTest, PerformanceModeSetsRenderScaleAndHidesDecorationsAtTheNextApplication) {
    engine::SpriteRenderer* decoration = nullptr;
    world().Instantiate(engine::Template{"Decoration", [&](engine::GameObject& go) {
        decoration = go.AddComponent<engine::SpriteRenderer>();
        go.AddComponent<PerformanceModeToggler>();
    }});
    live->performanceMode = true;
    EXPECT_TRUE(decoration->enabled());  // not before the next application
    manager->ApplySettingsToScene();
    EXPECT_EQ(RenderSettings::Current().renderScale, 0.4f);
    EXPECT_EQ(engine::RenderPipeline::renderScale, 0.4f);
    EXPECT_FALSE(decoration->enabled());
    live->performanceMode = false;
    manager->ApplySettingsToScene();
    EXPECT_EQ(RenderSettings::Current().renderScale, 0.65f);
    EXPECT_TRUE(decoration->enabled());
}

// Camp builds no manager of its own and the test does not call ApplySettingsToScene, so the values
// set below reach the new camera through the scene load.
TEST_F(SettingsManagerTest, AppliesToCameraInputAndTextOnEverySceneLoad) {
    live->postProcessing = false;
    live->upscaling = UpscalingSettings::Off;
    live->ambientOcclusion = false;
    live->deadzone = 0.3f;
    engine::Camera* campCamera = nullptr;
    world().RegisterScene("Camp", [&] {
        auto* cam = engine::GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        campCamera = cam->AddComponent<engine::Camera>();
    });
    world().LoadScene("Camp");
    Step();
    ASSERT_TRUE(campCamera);
    EXPECT_FALSE(campCamera->postProcessing);
    EXPECT_EQ(RenderSettings::Current().upscalerLevel, 0);
    EXPECT_FALSE(RenderSettings::Current().ambientOcclusion);
    EXPECT_FALSE(engine::RenderPipeline::FindFeature("ScreenSpaceAmbientOcclusion")->isActive);
    EXPECT_EQ(RenderSettings::Current().textRebuilds, 0);
}

// Counts rebuilds over four applications: the first picks the normal sheet without a rebuild,
// switching to the simple font makes one, switching back makes two, and the last repeats the same
// font and adds none.
TEST_F(SettingsManagerTest, FontSwitchRebuildsTextsOnlyWhenItChanges) {
    engine::StyleSheet normal, accessible;
    manager->normalStyleSheet = &normal;
    manager->accessibleStyleSheet = &accessible;
    manager->ApplySettingsToScene();
    EXPECT_EQ(RenderSettings::Current().defaultStyleSheet, &normal);
    EXPECT_EQ(RenderSettings::Current().textRebuilds, 0);
    live->simpleFont = true;
    manager->ApplySettingsToScene();
    live->simpleFont = false;
    manager->ApplySettingsToScene();
    manager->ApplySettingsToScene();
    EXPECT_EQ(RenderSettings::Current().textRebuilds, 2);
}

// The follow camera gets one minus the setting, so 0.4 becomes 0.6. It still reads 1.0 right after
// the application and changes during the next frame.
TEST_F(SettingsManagerTest, CameraDampingReachesTheFollowCameraOneFrameLater) {
    live->cameraDamping = 0.4f;
    manager->ApplySettingsToScene();
    EXPECT_EQ(follow->damping.y, 1.0f);
    Step();
    EXPECT_FLOAT_EQ(follow->damping.y, 0.6f);
}

TEST_F(SettingsManagerTest, BindersWriteTheFieldShowTheValueAndApply) {
    int applied = 0;
    auto sub = SettingsManager::OnSettingsChanged.Subscribe([&] { ++applied; });
    engine::Text* toggleLabel = nullptr;
    auto [toggle, tb] = Bound<engine::Toggle>("greenMode", &toggleLabel);
    EXPECT_TRUE(tb->IsBound());
    EXPECT_EQ(toggleLabel->text, "Off");
    EXPECT_EQ(applied, 0);  // binding writes and applies nothing
    toggle->SetIsOn(true);
    EXPECT_TRUE(live->greenMode);
    EXPECT_EQ(toggleLabel->text, "On");
    EXPECT_EQ(applied, 1);

    engine::Text* sliderLabel = nullptr;
    live->uiScale = 0.33f;
    auto [slider, sb] = Bound<engine::Slider>("uiScale", &sliderLabel);
    EXPECT_EQ(sliderLabel->text, "0.330");
    slider->SetValue(0.5f);
    EXPECT_EQ(live->uiScale, 0.5f);
    EXPECT_EQ(sliderLabel->text, "0.500");

    engine::Text* ddLabel = nullptr;
    engine::Dropdown* dd = nullptr;
    // Built by hand because the options must be in place before the binder starts: the label takes
    // the text of the option at the field's number.
    world().Instantiate(engine::Template{"Dropdown", [&](engine::GameObject& go) {
        dd = go.AddComponent<engine::Dropdown>();
        dd->options = {{"Balanced", ""}, {"Quality", ""}, {"Performance", ""}};
        auto* b = go.AddComponent<SettingBinder>();
        b->settingFieldName = "upscaling";
        ddLabel = engine::GameObject::Create("Label", go.transform())->AddComponent<engine::Text>();
        b->label = ddLabel;
    }});
    Step();
    EXPECT_EQ(ddLabel->text, "Balanced");
    // Option 2 is stored as the enum value with that number. Level 5 is what the upscaler mapping
    // gives for it, which shows the write was also applied.
    dd->SetValue(2);
    EXPECT_EQ(live->upscaling, UpscalingSettings::Performance);
    EXPECT_EQ(ddLabel->text, "Performance");
    EXPECT_EQ(RenderSettings::Current().upscalerLevel, 5);
}

// Fields are found by name at run time, so a wrong name shows up as a logged error, not a build
// failure. The binder then stays unbound and its toggle changes nothing in the live settings.
TEST_F(SettingsManagerTest, MisspeltFieldsAndBareObjectsAreReported) {
    auto [toggle, binder] = Bound<engine::Toggle>("greenMod");
    EXPECT_TRUE(log().Contains(LogLevel::Error, "Field 'greenMod' not found in GameSettings."));
    EXPECT_FALSE(binder->IsBound());
    toggle->SetIsOn(true);
    EXPECT_FALSE(live->greenMode);
    world().Instantiate(engine::Template{"Bare", [&](engine::GameObject& go) { go.AddComponent<SettingBinder>()->settingFieldName = "greenMode"; }});
    Step();
    EXPECT_TRUE(log().Contains(LogLevel::Warning, "No supported UI component found on: Bare"));
}

// Both assets start from the code defaults, where zoomOutMotion is on, so the first reset finds
// nothing to change and must not notify.
TEST_F(SettingsManagerTest, ResetCopiesTheDefaultAndAppliesOnlyOnAChange) {
    int applied = 0;
    auto sub = SettingsManager::OnSettingsChanged.Subscribe([&] { ++applied; });
    ResetSettingToDefault* reset = nullptr;
    engine::Toggle* toggle = nullptr;
    world().Instantiate(engine::Template{"Control", [&](engine::GameObject& go) {
        toggle = go.AddComponent<engine::Toggle>();
        go.AddComponent<SettingBinder>()->settingFieldName = "zoomOutMotion";
        reset = go.AddComponent<ResetSettingToDefault>();
        reset->settingFieldName = "zoomOutMotion";
    }});
    Step();
    reset->Trigger();  // already the default
    EXPECT_EQ(applied, 0);
    toggle->SetIsOn(false);
    EXPECT_EQ(applied, 1);
    // The reset turns the toggle back on as well. The count rises from 1 to 2, so updating the
    // control must not apply a second time.
    reset->Trigger();
    EXPECT_TRUE(live->zoomOutMotion);
    EXPECT_TRUE(toggle->isOn);
    EXPECT_EQ(applied, 2);
    reset->settingFieldName = "nope";
    reset->Trigger();
    EXPECT_TRUE(log().Contains(LogLevel::Error, "Field 'nope' not found in GameSettings."));
}
