/*
 * Builds the settings interface in code: a canvas with a popup, a bar of tabs, and a page for each
 * tab, most of them filled from a table of settings. A table row becomes a label, a control, a
 * value text and a reset button, and the binder and reset are given the setting's field name
 * instead of a pointer. Build returns the pieces in a SettingsScreen; AddToScene then joins that
 * screen to the controls page, the opener button and the close input. Click handlers hold Handles
 * and test them first, so a press after the target is gone does nothing.
 */
#include "game/Templates/SettingsScreenTemplate.h"

#include <vector>

#include "engine/assets/AssetRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/Input/InputTrigger.h"
#include "engine/input/InputAction.h"
#include "game/Saving/GameData.h"
#include "game/Templates/ControlsScreenTemplate.h"
#include "game/Settings/DropDownPopulation.h"
#include "game/Settings/LanguageOption.h"
#include "game/Settings/LanguageSelection.h"
#include "game/Settings/LocalizationSetter.h"
#include "game/Settings/ResetSettingToDefault.h"
#include "game/Settings/SettingBinder.h"
#include "game/Settings/SettingsResolution.h"
#include "game/UI/ButtonResponse.h"
#include "game/UI/DropdownListView.h"
#include "game/UI/Popup.h"
#include "game/UI/Tab.h"
#include "game/UI/TabManager.h"
#include "game/UI/UIFactory.h"
#include "game/Variables/BoolVariable.h"

namespace game {

namespace {

const engine::Color kTrack{0.12f, 0.1f, 0.16f, 1};
const engine::Color kFill{0.85f, 0.62f, 0.3f, 1};

// Picks which Make function builds a row's control. A new value needs its own case in Build, where
// control starts as null and is used straight after the switch.
enum class Kind { Toggle, Slider, Dropdown };
// One line of the settings table. The field name also names the control object and is the key in
// screen.controls and screen.resets, so it must be unique across all groups; a repeat would
// overwrite the earlier entry.
struct Row {
    const char* field;
    const char* label;
    Kind kind;
    // Read for sliders only, as the value at the far end. Rows that leave it out get 1; the dead
    // zone gives 0.4, so a full slider there means 0.4.
    float max = 1;
};

// Shown settings per group; hapticFeedback is left out (haptics do nothing).
const std::vector<std::pair<const char*, std::vector<Row>>>& Groups() {
    // Built on the first call and shared afterwards, so the names and rows handed out stay valid.
    // The order here is the order of tabs and rows on screen. Build also compares two of the group
    // names, Graphics and Controls, to add extra items to those pages, so renaming one here
    // without changing Build drops its extras.
    static const std::vector<std::pair<const char*, std::vector<Row>>> groups = {
        {"General",
         {{"onscreenPrompts", "On-screen prompts", Kind::Toggle},
          {"dynamicJoystick", "Dynamic joystick", Kind::Toggle},
          {"alwaysMaxSpeed", "Always full speed", Kind::Toggle},
          {"holdToZoom", "Hold to zoom", Kind::Toggle},
          {"greenMode", "Green mode", Kind::Toggle}}},
        {"Audio",
         {{"masterVolume", "Master volume", Kind::Slider},
          {"sfxVolume", "Effects volume", Kind::Slider},
          {"musicVolume", "Music volume", Kind::Slider}}},
        {"Graphics",
         {{"performanceMode", "Performance mode", Kind::Toggle},
          {"fullScreen", "Full screen", Kind::Toggle},
          {"postProcessing", "Post-processing", Kind::Toggle},
          {"ambientOcclusion", "Ambient occlusion", Kind::Toggle},
          {"upscaling", "Upscaling", Kind::Dropdown}}},
        {"Accessibility",
         {{"simpleFont", "Simple font", Kind::Toggle},
          {"uiScale", "Interface scale", Kind::Slider},
          {"uiOpacity", "Interface opacity", Kind::Slider},
          {"screenShake", "Screen shake", Kind::Slider},
          {"zoomIntensity", "Zoom intensity", Kind::Slider},
          {"zoomOutMotion", "Zoom-out motion", Kind::Toggle},
          {"cameraDamping", "Camera damping", Kind::Slider}}},
        {"Controls", {{"deadzone", "Stick dead zone", Kind::Slider, 0.4f}}},
    };
    return groups;
}

// Rows start at 250 and step down by 92. The longest group, Accessibility with seven rows, ends at
// 250 - 6 * 92 = -302; its label, 80 high, reaches -342, just inside the page edge at -360. An
// eighth row would be centred on -394, off the page.
constexpr float kRowHeight = 92;
constexpr float kFirstRowY = 250;

// Like the slider and dropdown makers below, returns the object that carries the control component
// itself, because Build adds the binder and the reset to that same object.
engine::GameObject* MakeToggle(engine::Transform* parent, float y) {
    auto* bg = UIFactory::Image("Toggle", parent, {40, y}, {72, 72}, {1, 1, 1, 1}, "UISprite");
    auto* check = UIFactory::Image("Checkmark", bg->transform(), {0, 0}, {60, 60}, {1, 1, 1, 1}, "Checkmark");
    // The mark lies on top of the background, so with raycasts on it would take the click in place
    // of the toggle's own graphic.
    check->raycastTarget = false;
    auto* toggle = bg->gameObject()->AddComponent<engine::Toggle>();
    toggle->targetGraphic = bg;
    toggle->graphic = check;
    // The mark starts transparent, so the box does not look ticked before the toggle has been
    // given its value.
    check->color.a = 0;
    return bg->gameObject();
}

// The Slider sits on the track and moves the fill and the handle through fillRect and handleRect.
// Both ignore raycasts, so a press on the bar or the knob lands on the track, whose object holds
// the Slider. The handle has a stretched area of its own as parent, separate from the fill.
engine::GameObject* MakeSlider(engine::Transform* parent, float y, float max) {
    auto* track = UIFactory::Image("Slider", parent, {150, y}, {400, 24}, kTrack, "Bar");
    auto* fill = UIFactory::Stretched("Fill", track->transform());
    auto* fillImg = fill->AddComponent<engine::Image>();
    fillImg->sprite = "BarFill";
    fillImg->color = kFill;
    fillImg->raycastTarget = false;
    auto* area = UIFactory::Stretched("HandleArea", track->transform());
    auto* handle = UIFactory::Image("Handle", area->transform(), {0, 0}, {48, 48}, {1, 1, 1, 1}, "Knob");
    handle->raycastTarget = false;
    auto* slider = track->gameObject()->AddComponent<engine::Slider>();
    slider->targetGraphic = handle;
    slider->maxValue = max;
    slider->fillRect = fill->GetComponent<engine::RectTransform>();
    slider->handleRect = handle->GetComponent<engine::RectTransform>();
    return track->gameObject();
}

// Leaves the caption empty and adds no options. The caller puts a further component on the
// returned object and hands it this dropdown: DropDownPopulation for table rows,
// SettingsResolution for the resolution list.
engine::GameObject* MakeDropdown(engine::Transform* parent, float y, const std::string& name) {
    auto* box = UIFactory::Image(name, parent, {150, y}, {400, 72}, {1, 1, 1, 1}, "Button");
    auto* caption = UIFactory::Label("Caption", box->transform(), {0, 0}, {380, 72}, "", 34);
    auto* dropdown = box->gameObject()->AddComponent<engine::Dropdown>();
    dropdown->targetGraphic = box;
    dropdown->captionText = caption;
    auto* list = box->gameObject()->AddComponent<DropdownListView>();
    list->dropdown = dropdown;
    return box->gameObject();
}

engine::Text* RowLabel(engine::Transform* parent, float y, const std::string& text) {
    auto* t = UIFactory::Label("Label", parent, {-420, y}, {560, 80}, text, 38);
    t->alignment = engine::Text::Align::Left;
    return t;
}

// Puts the reset component on the control's object, beside the binder, and not on the button. The
// button only triggers it through a Handle, so it may outlive the control.
engine::Button* ResetButton(engine::Transform* parent, float y, const std::string& field, engine::GameObject* control) {
    engine::Button* b = UIFactory::Button("Reset_" + field, parent, {610, y}, "Reset", {150, 72});
    auto* reset = control->AddComponent<ResetSettingToDefault>();
    reset->settingFieldName = field;
    engine::Handle<ResetSettingToDefault> r(reset);
    ButtonResponse::On(b, [r] { if (r) r->Trigger(); });
    return b;
}

// Describes how to build a language entry without building one: the lambda runs later, on the root
// of an instance made from the template. It captures nothing, so it does not depend on anything
// from this call still being alive.
engine::Template LanguageOptionTemplate() {
    return engine::Template{"LanguageOption", [](engine::GameObject& root) {
                                auto* rt = engine::RectTransform::Ensure(&root);
                                rt->sizeDelta = {600, 80};
                                auto* group = root.AddComponent<engine::CanvasGroup>();
                                root.AddComponent<engine::Image>()->sprite = "Button";
                                auto* button = root.AddComponent<engine::Button>();
                                auto* label = UIFactory::Label("Label", root.transform(), {0, 0}, {580, 80}, "", 36);
                                auto* option = root.AddComponent<LanguageOption>();
                                option->LocaleName = label;
                                option->canvasGroup = group;
                                option->button = button;
                            }};
}

}  // namespace

// The settings pointer goes to the resolution list alone; the table controls work by field name. A
// null pointer therefore does not stop the screen from being built.
SettingsScreen SettingsScreenTemplate::Build(engine::Transform* parent, GameSettings* settings, int order) {
    SettingsScreen screen;
    engine::Canvas* canvas = UIFactory::ScreenCanvas("SettingsScreen", order, parent);
    auto* popup = canvas->gameObject()->AddComponent<Popup>();
    UIFactory::Group(canvas->gameObject(), 0);
    popup->disableInputsWhenOpen = true;
    popup->toggleCursor = true;
    screen.popup = popup;
    auto* panel = UIFactory::Image("Panel", canvas->transform(), {0, 0}, {1700, 980}, {1, 1, 1, 1}, "Panel");
    popup->panelTransform = panel->transform();
    // A second group, apart from the one on the canvas object, so that AddToScene can switch off
    // the panel's controls under the controls page without changing the canvas's own group.
    screen.panelGroup = UIFactory::Group(panel->gameObject());
    UIFactory::Label("Title", panel->transform(), {0, 430}, {900, 90}, "Settings", 64);

    auto* bar = UIFactory::Element("Tabs", panel->transform(), {0, 340}, {1600, 80});
    auto* tabs = bar->AddComponent<TabManager>();
    screen.tabs = tabs;
    // Seven tabs at steps of 225 are centred on the bar: the first at -675, the fourth at 0, the
    // last at 675. At 210 wide they leave gaps of 15. An eighth would land at 900, beyond the
    // bar's edge at 800, so adding a group means new numbers here.
    const float tabX0 = -675, tabStep = 225;
    int tabIndex = 0;
    for (auto& [group, rows] : Groups()) {
        engine::GameObject* page = UIFactory::TabPage(panel->transform(), group, {0, -60}, {1560, 720});
        Tab* tab = UIFactory::TabButton(bar->transform(), page, group, tabX0 + tabStep * static_cast<float>(tabIndex++), {210, 72}, true);
        tabs->tabList.push_back(tab);
        float y = kFirstRowY;
        for (const Row& row : rows) {
            RowLabel(page->transform(), y, row.label);
            engine::GameObject* control = nullptr;
            switch (row.kind) {
                case Kind::Toggle: control = MakeToggle(page->transform(), y); break;
                case Kind::Slider: control = MakeSlider(page->transform(), y, row.max); break;
                case Kind::Dropdown: {
                    control = MakeDropdown(page->transform(), y, row.field);
                    auto* fill = control->AddComponent<DropDownPopulation>();
                    fill->dropdown = control->GetComponent<engine::Dropdown>();
                    break;
                }
            }
            // The toggle and slider makers give every object the same name, so the setting's name
            // replaces it.
            control->name = row.field;
            auto* value = UIFactory::Label("Value", page->transform(), {420, y}, {160, 72}, "", 32);
            auto* binder = control->AddComponent<SettingBinder>();
            binder->settingFieldName = row.field;
            binder->label = value;
            screen.controls[row.field] = control;
            screen.resets[row.field] = ResetButton(page->transform(), y, row.field, control);
            y -= kRowHeight;
        }
        // The group name is a const char pointer; wrapping it in a string compares the text and
        // not the address. By now y is one step below the last row: after five Graphics rows it is
        // 250 - 5 * 92 = -210, where the resolution row goes, with its message at -280.
        if (std::string(group) == "Graphics") {
            // The resolution list: the display's sizes, with its refusal under it.
            RowLabel(page->transform(), y, "Resolution");
            engine::GameObject* control = MakeDropdown(page->transform(), y, "resolution");
            auto* res = control->AddComponent<SettingsResolution>();
            res->resolutionDropdown = control->GetComponent<engine::Dropdown>();
            res->settings = settings;
            auto* message = UIFactory::Label("ResolutionMessage", page->transform(), {150, y - 70}, {1100, 60}, "", 30);
            message->color = {1, 0.55f, 0.45f, 1};
            res->messageText = message;
            screen.resolution = res;
            // The resolution control gets no SettingBinder and no reset button, so screen.resets
            // has no entry under this name.
            screen.controls["resolution"] = control;
        }
        if (std::string(group) == "Controls") {
            screen.controlsButton = UIFactory::Button("RebindControls", page->transform(), {0, y - 40}, "Rebind controls", {560, 96});
        }
    }
    // Language and credits.
    engine::GameObject* languagePage = UIFactory::TabPage(panel->transform(), "Language", {0, -60}, {1560, 720});
    // tabIndex carries on from the loop, so Language takes place 5 and Credits place 6, after the
    // five groups.
    tabs->tabList.push_back(UIFactory::TabButton(bar->transform(), languagePage, "Language", tabX0 + tabStep * static_cast<float>(tabIndex++), {210, 72}, true));
    auto* list = UIFactory::Element("Languages", languagePage->transform(), {0, 60}, {600, 500});
    auto* layout = list->AddComponent<engine::VerticalLayoutGroup>();
    layout->spacing = 16;
    layout->childForceExpandHeight = false;
    layout->childControlHeight = false;
    auto* languages = list->AddComponent<LanguageSelection>();
    languages->languagePrefab = LanguageOptionTemplate();
    languages->languageNames = {{"en", {"interface", "language-en"}}, {"de", {"interface", "language-de"}}};

    engine::GameObject* creditsPage = UIFactory::TabPage(panel->transform(), "Credits", {0, -60}, {1560, 720});
    tabs->tabList.push_back(UIFactory::TabButton(bar->transform(), creditsPage, "Credits", tabX0 + tabStep * static_cast<float>(tabIndex++), {210, 72}, true));
    auto* credits = UIFactory::Label("CreditsText", creditsPage->transform(), {0, 40}, {1400, 560}, "", 38);
    auto* setter = credits->gameObject()->AddComponent<LocalizationSetter>();
    setter->text = credits;
    // The three placeholders go with the three strings set below; adding a line means changing
    // both.
    setter->specialThanksFormat = "{0}\n\n{1}\n{2}";
    setter->strings[0] = {"interface", "credits-title"};
    setter->strings[1] = {"interface", "credits-made-by"};
    setter->strings[2] = {"interface", "credits-thanks"};
    // The list must be filled before this, as front() on an empty vector is undefined. The first
    // entry is the General tab.
    tabs->startingTab = tabs->tabList.front();

    screen.backButton = UIFactory::Button("Back", panel->transform(), {0, -420}, "Back", {360, 90});
    engine::Handle<Popup> p(popup);
    ButtonResponse::On(screen.backButton, [p] { if (p) p->Hide(); });
    popup->firstSelected = tabs->tabList.front()->gameObject();
    return screen;
}

// Wraps the popup's callbacks instead of replacing them: the earlier ones are moved into the new
// ones and run after the group is switched. It can therefore be called more than once for the same
// popup, each call holding another group. A later plain assignment to OnOpenPopup or OnClosedPopup
// would drop the hold, so call this after setting them.
void SettingsScreenTemplate::HoldBelow(Popup* top, engine::CanvasGroup* below) {
    if (!top || !below) return;
    engine::Handle<engine::CanvasGroup> b(below);
    auto open = std::move(top->OnOpenPopup);
    auto closed = std::move(top->OnClosedPopup);
    top->OnOpenPopup = [b, open] {
        if (b) b->interactable = false;
        if (open) open();
    };
    top->OnClosedPopup = [b, closed] {
        if (b) b->interactable = true;
        if (closed) closed();
    };
}

// With no opener the screen is still built, but the caller has to display the returned popup
// itself.
SettingsScreen SettingsScreenTemplate::AddToScene(engine::Button* opener) {
    auto& reg = engine::AssetRegistry::Get();
    GameData* data = reg.Find<GameData>("GameData");
    SettingsScreen screen = Build(nullptr, data ? data->playerSettings : nullptr);
    engine::Handle<Popup> p(screen.popup);
    if (opener) ButtonResponse::On(opener, [p] { if (p) p->Display(); });
    ControlsScreen controls = ControlsScreenTemplate::Build(nullptr, reg.Find<engine::InputActionAsset>("PlayerControls"),
                                                            reg.Find<engine::InputActionAsset>("UINavigation"));
    screen.controlsPage = controls.popup;
    // The same rule at two levels: the controls page holds the settings panel, and the settings
    // popup holds the group around the opener. When the opener has no group above it, HoldBelow
    // receives null and does nothing.
    HoldBelow(controls.popup, screen.panelGroup);
    if (opener) HoldBelow(screen.popup, opener->gameObject()->GetComponentInParent<engine::CanvasGroup>());
    engine::Handle<Popup> c(controls.popup);
    ButtonResponse::On(screen.controlsButton, [c] { if (c) c->Display(); });
    // The close input closes the page on top.
    auto* close = screen.popup->gameObject()->AddComponent<InputTrigger>();
    close->inputActive = reg.Find<BoolVariable>("UICloseInput");
    // One press closes at most one page. While the controls page is displaying, the handler
    // returns whether or not it hid that page, so a press when it is displaying but not yet fully
    // does nothing, and the settings screen behind it stays open.
    close->onActive = [p, c] {
        if (c && c->IsDisplaying()) {
            if (c->IsDisplayingFull()) c->Hide();
            return;
        }
        if (p && p->IsDisplayingFull()) p->Hide();
    };
    return screen;
}

}  // namespace game
