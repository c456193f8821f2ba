/*
 * Checks how the game settings reach the display and the interface, and how the interface writes
 * them back. The fixture installs a headless display, makes a live and a default settings object
 * and loads a scene whose SettingsManager uses both. Data then runs two ways: tests change the
 * live settings and call ApplySettingsToScene, which sets the screen mode and updates the widgets
 * that follow it, or they work a dropdown, toggle, slider or reset button and read the live
 * settings. Widgets are made through Add, which wires their references before they first apply
 * anything.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetRegistry.h"
#include "engine/platform/Display.h"
#include "engine/platform/HeadlessDisplay.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "game/Settings/DropDownPopulation.h"
#include "game/Settings/GameSettings.h"
#include "game/Settings/LocalizationSetter.h"
#include "game/Settings/LocalizeDropdown.h"
#include "game/Settings/ResetSettingToDefault.h"
#include "game/Settings/SettingBinder.h"
#include "game/Settings/SettingsManager.h"
#include "game/Settings/SettingsResolution.h"
#include "game/Templates/SettingsScreenTemplate.h"
#include "game/UI/GreenMode.h"
#include "game/UI/JoystickToggler.h"
#include "game/UI/OnscreenPrompts.h"
#include "game/UI/Popup.h"
#include "game/UI/TabManager.h"
#include "game/UI/UISettingsAdjuster.h"
#include "support/TestWorld.h"

using namespace game;
using engine::LogLevel;
using engine::Resolution;

namespace {

// A settings manager on a scripted display, with its own live and default settings.
class SettingsScreenTest : public testing_support::TestWorld {
protected:
    // Installed by address, so tests give it a new state by assigning to it in place.
    engine::HeadlessDisplay display;
    // Both settings objects are created through the asset registry, and the fixture only keeps
    // plain pointers to them.
    GameSettings* live = nullptr;
    GameSettings* defaults = nullptr;
    SettingsManager* manager = nullptr;

    SettingsScreenTest() {
        // Comes before the scene load, so the manager created there already finds this display.
        engine::Display::Install(&display);
        live = engine::AssetRegistry::Get().Create<GameSettings>("PlayerSettings");
        defaults = engine::AssetRegistry::Get().Create<GameSettings>("MobileDefaults");
        // What a first start on the desktop has: windowed, no size chosen.
        for (GameSettings* s : {live, defaults}) {
            s->fullScreen = false;
            s->resolutionWidth = 0;
            s->resolutionHeight = 0;
        }
        // Registering only stores the function; it runs at LoadSceneNow below, when both settings
        // objects exist.
        world().RegisterScene("Settings", [this] {
            manager = engine::GameObject::Create("SettingsManager")->AddComponent<SettingsManager>();
            manager->playerSettings = live;
            // Reset buttons take their values from this object, which is why a test can change a
            // default and see it come back.
            manager->defaultSettings.mobile = defaults;
        });
        world().LoadSceneNow("Settings");
        // The manager gets its first frame with its settings already assigned.
        Step();
    }

    template <class T>
    T* Add(const std::function<void(engine::GameObject&, T&)>& configure = {}) {
        // Filled from inside the template function, which is the only place where the new
        // component is at hand. Since configure runs there too, references set by it are in place
        // when the component is enabled, and tests can check the result without a frame in
        // between.
        T* out = nullptr;
        world().Instantiate(engine::Template{"Widget", [&](engine::GameObject& go) {
            out = go.AddComponent<T>();
            if (configure) configure(go, *out);
        }});
        return out;
    }
};

TEST_F(SettingsScreenTest, ScreenModeFollowsTheSettingsAndARefusalKeepsTheLastGoodMode) {
    struct Case {
        const char* name;
        int width, height;
        bool full;
        bool commandLine;
        // The mode the display ends up with, which differs from the wanted one when the size is
        // unknown or the command line has decided.
        const char* shown;
        bool shownFull;
        const char* message;
    } cases[] = {
        {"first start: the window keeps its size", 0, 0, false, false, "1920x1080", false, ""},
        {"width 0 with full screen", 0, 1080, true, false, "1920x1080", true, ""},
        {"a listed size", 1280, 720, false, false, "1280x720", false, ""},
        {"a size the display lacks", 7680, 4320, false, false, "1920x1080", false,
         "The display cannot show 7680x4320; keeping 1920x1080."},
        {"the command line wins", 1280, 720, true, true, "1920x1080", false, ""},
    };
    for (auto& c : cases) {
        // Assigning restores the starting mode of 1920x1080 and the default mode list while the
        // installed address stays valid.
        display = engine::HeadlessDisplay{};
        // When true, the display must stay as it is: the last case asks for 1280x720 in full
        // screen and still shows 1920x1080 in a window.
        engine::Display::SetCommandLineChoice(c.commandLine);
        live->resolutionWidth = c.width;
        live->resolutionHeight = c.height;
        live->fullScreen = c.full;
        // A width of 0 means that no size is chosen, whatever the height: the second case keeps
        // 1920x1080 and still goes to full screen. For 7680x4320 the display has no such mode, so
        // the size stays and the message names both.
        manager->ApplySettingsToScene();
        EXPECT_EQ(display.CurrentResolution().ToString(), c.shown) << c.name;
        EXPECT_EQ(display.IsFullScreen(), c.shownFull) << c.name;
        EXPECT_EQ(manager->ResolutionMessage(), c.message) << c.name;
        // The saved choice stays whatever the display did with it.
        EXPECT_EQ(live->resolutionWidth, c.width) << c.name;
        EXPECT_EQ(live->fullScreen, c.full) << c.name;
    }
}

TEST_F(SettingsScreenTest, ARefusedModeWarnsOnceAndIsNotAskedAgainThisSession) {
    // This size is in the display's list, as the test above shows, but the change itself is turned
    // down. That is a different failure from a size the display lacks.
    display.refused.push_back({1280, 720, 0});
    std::vector<std::string> told;
    auto sub = SettingsManager::OnResolutionRefused.Subscribe([&](const std::string& m) { told.push_back(m); });
    live->resolutionWidth = 1280;
    live->resolutionHeight = 720;
    // The manager remembers the refusal, so three applications give one event and one warning in
    // the log.
    for (int i = 0; i < 3; ++i) manager->ApplySettingsToScene();
    EXPECT_EQ(told.size(), 1u);
    int warned = 0;
    // Adds the comparison as 0 or 1, counting the matching log entries.
    for (auto& e : log().Entries()) warned += e.message.find("The display refused 1280x720") != std::string::npos;
    EXPECT_EQ(warned, 1);
    // The display counts the mode changes it carried out; the refused one is not among them.
    EXPECT_EQ(display.changes, 0);
    // Another choice is tried and clears the message.
    live->resolutionWidth = 1600;
    live->resolutionHeight = 900;
    manager->ApplySettingsToScene();
    EXPECT_EQ(display.CurrentResolution().ToString(), "1600x900");
    EXPECT_EQ(manager->ResolutionMessage(), "");
}

TEST_F(SettingsScreenTest, TheRefusalIsWordedInTheSelectedLanguage) {
    // Asserted, because a failed switch would leave another language selected and make the text
    // check below misleading.
    ASSERT_TRUE(engine::Localization::Get().SelectLocale("de"));
    live->resolutionWidth = 7680;
    live->resolutionHeight = 4320;
    manager->ApplySettingsToScene();
    EXPECT_EQ(manager->ResolutionMessage(), "Der Bildschirm kann 7680x4320 nicht anzeigen; 1920x1080 bleibt.");
}

TEST_F(SettingsScreenTest, TheFullScreenKeyWritesTheSetting) {
    // Raises the display's event directly in place of a key press. The manager listens to it and
    // writes the live settings, with no ApplySettingsToScene in between.
    engine::Display::OnFullScreenToggled().Invoke(true);
    EXPECT_TRUE(live->fullScreen);
    engine::Display::OnFullScreenToggled().Invoke(false);
    EXPECT_FALSE(live->fullScreen);
}

TEST_F(SettingsScreenTest, ResolutionListIsDistinctWidestFirstWithTheSavedSizeSelected) {
    struct Case {
        const char* name;
        std::vector<Resolution> modes;
        // The saved size; 0 by 0 stands for no choice made yet.
        int savedW, savedH;
        std::vector<std::string> options;
        int selected;
    } cases[] = {
        {"one option per size whatever its refresh rates",
         {{1280, 720, 60}, {1920, 1080, 60}, {1920, 1080, 144}, {1920, 1200, 60}},
         1280, 720, {"1920x1200", "1920x1080", "1280x720"}, 2},
        {"no choice yet selects the current size", {{1280, 720, 60}, {1920, 1080, 60}}, 0, 0, {"1920x1080", "1280x720"}, 0},
        {"a saved size the display lacks selects the first", {{1280, 720, 60}, {1600, 900, 60}}, 7680, 4320,
         {"1600x900", "1280x720"}, 0},
        {"no modes: the current size is the only option", {}, 0, 0, {"1920x1080"}, 0},
    };
    // In the first case four modes become three options, because 1920x1080 is there at two refresh
    // rates. Equal widths are ordered by height, so 1920x1200 comes before 1920x1080, and the
    // saved 1280x720 ends up at index 2.
    for (auto& c : cases) {
        display = engine::HeadlessDisplay{};
        // Replaces only the list; the current mode stays 1920x1080. That is why the empty list
        // still yields one option, and why no choice with two modes selects index 0 although
        // 1920x1080 stands second in the input.
        display.modes = c.modes;
        live->resolutionWidth = c.savedW;
        live->resolutionHeight = c.savedH;
        engine::Dropdown* dd = nullptr;
        auto* res = Add<SettingsResolution>([&](engine::GameObject& go, SettingsResolution& r) {
            dd = go.AddComponent<engine::Dropdown>();
            r.resolutionDropdown = dd;
            r.settings = live;
        });
        // The options are read after a frame, in which the component fills the dropdown.
        Step();
        std::vector<std::string> got;
        for (auto& o : dd->options) got.push_back(o.text);
        EXPECT_EQ(got, c.options) << c.name;
        EXPECT_EQ(dd->value(), c.selected) << c.name;
        // The component keeps its own copy of the index, which has to agree with the dropdown's.
        EXPECT_EQ(res->currentResolutionIndex, c.selected) << c.name;
    }
}

TEST_F(SettingsScreenTest, ChoosingAResolutionWritesAndAppliesAndAnIndexOutsideDoesNothing) {
    display.modes = {{1920, 1080, 60}, {1280, 720, 60}};
    engine::Dropdown* dd = nullptr;
    auto* res = Add<SettingsResolution>([&](engine::GameObject& go, SettingsResolution& r) {
        dd = go.AddComponent<engine::Dropdown>();
        r.resolutionDropdown = dd;
        r.settings = live;
    });
    Step();
    // SetValue notifies its listeners, so this one call writes the live settings and also changes
    // the display's mode. The modes above are already widest first, which makes index 1 the
    // 1280x720 entry.
    dd->SetValue(1);
    EXPECT_EQ(live->resolutionWidth, 1280);
    EXPECT_EQ(live->resolutionHeight, 720);
    EXPECT_EQ(display.CurrentResolution().ToString(), "1280x720");
    // Below the range, the first index past the two options, and far beyond it.
    for (int outside : {-1, 2, 99}) {
        res->SetResolution(outside);
        EXPECT_EQ(live->resolutionWidth, 1280) << outside;
    }
}

TEST_F(SettingsScreenTest, TheRefusalShowsUnderTheDropdownAlsoWhenOpenedLater) {
    live->resolutionWidth = 7680;
    live->resolutionHeight = 4320;
    // The refusal happens before the widget exists, so the widget cannot have heard the event and
    // has to ask for the message the manager still holds.
    manager->ApplySettingsToScene();
    engine::Text* message = nullptr;
    Add<SettingsResolution>([&](engine::GameObject& go, SettingsResolution& r) {
        r.resolutionDropdown = go.AddComponent<engine::Dropdown>();
        r.settings = live;
        message = engine::GameObject::Create("Message", go.transform())->AddComponent<engine::Text>();
        r.messageText = message;
    });
    Step();
    EXPECT_EQ(message->text, "The display cannot show 7680x4320; keeping 1920x1080.");
}

TEST_F(SettingsScreenTest, UpscalingListIsInValueOrderSoOffStoresFour) {
    engine::Dropdown* dd = nullptr;
    Add<DropDownPopulation>([&](engine::GameObject& go, DropDownPopulation& p) {
        dd = go.AddComponent<engine::Dropdown>();
        // An option left over from before, which must be gone once the list is filled.
        dd->options = {{"stale", ""}};
        p.dropdown = dd;
        // The field is named only here, on the binder beside the dropdown; the populating
        // component is given nothing but the dropdown itself.
        go.AddComponent<SettingBinder>()->settingFieldName = "upscaling";
    });
    Step();
    std::vector<std::string> got;
    for (auto& o : dd->options) got.push_back(o.text);
    EXPECT_EQ(got, (std::vector<std::string>{"Balanced", "Quality", "Performance", "UltraPerformance", "Off"}));
    // The chosen index is stored as the enum's value. The list therefore has to keep the order of
    // the values, with Off at 4.
    dd->SetValue(4);
    EXPECT_EQ(live->upscaling, UpscalingSettings::Off);
}

TEST_F(SettingsScreenTest, InterfaceScaleClampsItsSettingAndOpacityIsTakenAsItIs) {
    struct Case {
        // The scale runs from 0.75 to 1.25 as uiScale goes from 0 to 1, so 0.5 gives 1. Values
        // outside are held at the ends: 2 gives 1.25 and -1 gives 0.75. Opacity passes through
        // unclamped, so 1.5 and -0.5 arrive unchanged.
        float uiScale, uiOpacity, scale;
    } cases[] = {{0, 1, 0.75f}, {0.5f, 0.2f, 1}, {1, 1, 1.25f}, {2, 1.5f, 1.25f}, {-1, -0.5f, 0.75f}};
    for (auto& c : cases) {
        live->uiScale = c.uiScale;
        live->uiOpacity = c.uiOpacity;
        engine::CanvasGroup* group = nullptr;
        auto* adj = Add<UISettingsAdjuster>([&](engine::GameObject& go, UISettingsAdjuster&) {
            group = go.AddComponent<engine::CanvasGroup>();
        });
        // Applied once when enabled, before any settings change.
        EXPECT_FLOAT_EQ(adj->transform()->localScale.x, c.scale) << c.uiScale;
        EXPECT_FLOAT_EQ(group->alpha, c.uiOpacity) << c.uiScale;
    }
}

TEST_F(SettingsScreenTest, FollowersApplyWhenEnabledAndOnEveryChange) {
    engine::CanvasGroup *green = nullptr, *dynamicStick = nullptr, *floatingStick = nullptr, *promptGroup = nullptr;
    engine::LayoutElement* promptLayout = nullptr;
    Add<GreenMode>([&](engine::GameObject& go, GreenMode& g) {
        green = go.AddComponent<engine::CanvasGroup>();
        g.canvasGroup = green;
    });
    // The two sticks exclude each other: the setting shows the dynamic one when on and the
    // floating one when off.
    Add<JoystickToggler>([&](engine::GameObject& go, JoystickToggler& j) {
        j.settings = live;
        dynamicStick = engine::GameObject::Create("Dynamic", go.transform())->AddComponent<engine::CanvasGroup>();
        floatingStick = engine::GameObject::Create("Floating", go.transform())->AddComponent<engine::CanvasGroup>();
        j.dynamicJoystick = dynamicStick;
        j.floatingJoystick = floatingStick;
    });
    Add<OnscreenPrompts>([&](engine::GameObject& go, OnscreenPrompts& o) {
        o.settings = live;
        auto* child = engine::GameObject::Create("Prompt", go.transform());
        auto* prompt = child->AddComponent<OnscreenPrompt>();
        promptGroup = child->AddComponent<engine::CanvasGroup>();
        promptLayout = child->AddComponent<engine::LayoutElement>();
        prompt->canvasGroup = promptGroup;
        prompt->layoutElement = promptLayout;
        // Only prompts in this list are switched; being a child of the object is not what the test
        // relies on.
        o.prompts.push_back(prompt);
    });
    // Off at first, applied at once.
    EXPECT_EQ(green->alpha, 0);
    EXPECT_EQ(dynamicStick->alpha, 0);
    // The visible stick has to take touches as well as be seen.
    EXPECT_TRUE(floatingStick->interactable && floatingStick->blocksRaycasts);
    EXPECT_EQ(promptGroup->alpha, 0);
    // A hidden prompt also leaves the layout, so it keeps no empty space among its neighbours.
    EXPECT_TRUE(promptLayout->ignoreLayout);

    live->greenMode = live->dynamicJoystick = live->onscreenPrompts = true;
    EXPECT_EQ(green->alpha, 0);  // only at the next application
    manager->ApplySettingsToScene();
    EXPECT_EQ(green->alpha, 1);
    EXPECT_EQ(dynamicStick->alpha, 1);
    EXPECT_EQ(floatingStick->alpha, 0);
    // Alpha alone would leave an invisible stick that still catches touches, so both flags have to
    // go off too.
    EXPECT_FALSE(floatingStick->interactable || floatingStick->blocksRaycasts);
    EXPECT_EQ(promptGroup->alpha, 1);
    EXPECT_FALSE(promptLayout->ignoreLayout);
}

TEST_F(SettingsScreenTest, LanguageChangesRebuildCreditsAndLocalizedDropdownsUntilDestroyed) {
    auto& loc = engine::Localization::Get();
    // The same key in two languages, so a switch of locale shows in every text built from it.
    loc.AddString("en", "test", "opt-a", "Apple");
    loc.AddString("de", "test", "opt-a", "Apfel");
    engine::Dropdown* dd = nullptr;
    auto* localized = Add<LocalizeDropdown>([&](engine::GameObject& go, LocalizeDropdown& l) {
        dd = go.AddComponent<engine::Dropdown>();
        // The second reference is empty. It still yields an option with empty text, which keeps
        // the indices in step with the list.
        l.dropdownOptions = {{"test", "opt-a"}, {}};
    });
    engine::Text* credits = nullptr;
    Add<LocalizationSetter>([&](engine::GameObject& go, LocalizationSetter& s) {
        credits = go.AddComponent<engine::Text>();
        s.text = credits;
        // Only string 0 is set below. Placeholder 1 has an empty string and 9 has none to go with
        // it, and both come out as nothing, giving "Apple||".
        s.specialThanksFormat = "{0}|{1}|{9}";
        s.strings[0] = {"test", "opt-a"};
    });
    ASSERT_EQ(dd->options.size(), 2u);
    EXPECT_EQ(dd->options[0].text, "Apple");
    EXPECT_EQ(dd->options[1].text, "");
    EXPECT_EQ(credits->text, "Apple||");
    // Selects the second option silently, so the check after the language switch proves that
    // rebuilding the options keeps the selection.
    dd->SetValueWithoutNotify(1);
    ASSERT_TRUE(loc.SelectLocale("de"));
    EXPECT_EQ(dd->options[0].text, "Apfel");
    EXPECT_EQ(dd->value(), 1);
    EXPECT_EQ(credits->text, "Apfel||");
    engine::Destroy(localized->gameObject());
    // Lets the destruction take effect before the next language change is sent out.
    Step();
    // A destroyed dropdown no longer listens (a call into it would fault).
    EXPECT_TRUE(loc.SelectLocale("en"));
}

// The whole screen on its own settings and registries.
class SettingsTemplateTest : public SettingsScreenTest {};

TEST_F(SettingsTemplateTest, EveryShownSettingIsBoundWithAResetAndTabsCoverEveryGroup) {
    SettingsScreen screen;
    world().Instantiate(engine::Template{"Screen", [&](engine::GameObject& go) {
        // Build returns its handles by value, and they are caught through the reference because
        // the template function itself returns nothing.
        screen = SettingsScreenTemplate::Build(go.transform(), live);
    }});
    Step(2);
    // Fatal on purpose, as the checks below reach through these members.
    ASSERT_TRUE(screen.popup && screen.tabs && screen.resolution && screen.controlsButton);
    EXPECT_EQ(screen.tabs->tabList.size(), 7u);
    // Walks the settings' own field list, so a newly added field fails here until it has a bound
    // control and a reset, or joins the exceptions.
    for (const SettingField& f : GameSettings::Fields()) {
        std::string name = f.name;
        // Width and height have no controls of their own, as the resolution dropdown writes both.
        // The haptic setting is expected to have none on this screen.
        if (name == "hapticFeedback" || name == "resolutionWidth" || name == "resolutionHeight") {
            EXPECT_FALSE(screen.controls.count(name)) << name;
            continue;
        }
        // Asserted before indexing, so a missing control fails with its name instead of being
        // dereferenced.
        ASSERT_TRUE(screen.controls.count(name)) << name;
        auto* binder = screen.controls[name]->GetComponent<SettingBinder>();
        ASSERT_TRUE(binder) << name;
        EXPECT_TRUE(binder->IsBound()) << name;
        EXPECT_TRUE(screen.resets.count(name)) << name;
    }
    EXPECT_EQ(log().Count(LogLevel::Error), 0u) << log().Dump();
}

TEST_F(SettingsTemplateTest, ControlsWriteTheirSettingAndResetBringsTheDefaultBack) {
    SettingsScreen screen;
    world().Instantiate(engine::Template{"Screen", [&](engine::GameObject& go) {
        screen = SettingsScreenTemplate::Build(go.transform(), live);
    }});
    Step(2);
    // Changed after the screen is built, so the reset has to read the default at the time of the
    // press.
    defaults->screenShake = 0.75f;
    auto* toggle = screen.controls["greenMode"]->GetComponent<engine::Toggle>();
    auto* slider = screen.controls["screenShake"]->GetComponent<engine::Slider>();
    // Controls write to the live settings even before the popup is displayed; only the reset
    // buttons below need the screen to be shown.
    toggle->SetIsOn(true);
    slider->SetValue(0.2f);
    EXPECT_TRUE(live->greenMode);
    EXPECT_FLOAT_EQ(live->screenShake, 0.2f);
    // Reset buttons answer while the screen shows their tab.
    screen.popup->Display();
    // Gives the popup time to come in, since its buttons do not answer before that.
    StepSeconds(1);
    screen.resets["greenMode"]->Press();
    screen.resets["screenShake"]->Press();
    EXPECT_FLOAT_EQ(live->screenShake, 0.2f);  // its tab is hidden
    // Brings up the tab that holds the screen shake, after which the same press that was ignored
    // above takes effect.
    screen.tabs->ChangeTab(screen.tabs->tabList[3].Get());
    screen.resets["screenShake"]->Press();
    EXPECT_FALSE(live->greenMode);
    EXPECT_FLOAT_EQ(live->screenShake, 0.75f);
    // The slider has to follow the reset as well; otherwise it would go on showing 0.2 beside a
    // setting of 0.75.
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    // The dead-zone slider stops at its range's end.
    EXPECT_FLOAT_EQ(screen.controls["deadzone"]->GetComponent<engine::Slider>()->maxValue, 0.4f);
}

}  // namespace
