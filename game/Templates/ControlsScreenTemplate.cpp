/*
 * Builds the controls popup: a tab each for keyboard and gamepad with a row per rebindable
 * binding, and a touch tab with a note only. For each scheme Build collects bindings from the two
 * input assets, turns them into rows in two columns, and links rows, tab and reset button for key
 * and pad movement. The rows share one listening overlay and one duplicate notice, so these are
 * made before the first row. Button callbacks hold handles and check them before use. The returned
 * struct gives callers the parts, and its Row method finds a row by action, part and scheme.
 */
#include "game/Templates/ControlsScreenTemplate.h"

#include <algorithm>

#include "engine/input/InputAction.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/UI/ButtonResponse.h"
#include "game/UI/DeviceIconsExample.h"
#include "game/UI/Popup.h"
#include "game/UI/RebindActionUI.h"
#include "game/UI/ResetDeviceBindings.h"
#include "game/UI/Tab.h"
#include "game/UI/TabManager.h"
#include "game/UI/UIFactory.h"

namespace game {

namespace {

// The distance from one row to the next. A row is drawn 6 less, 44 high, which leaves a gap of 6
// between neighbours.
constexpr float kRowHeight = 50;
// The columns are placed at -400 and 400, 800 apart, so a width of 760 leaves 40 between them.
// Widening a row past 800 would make the columns overlap.
constexpr float kColumnWidth = 760;

// The binding pointer leads into the action's own binding list, so an entry must not outlive a
// change to that list. Build uses entries at once, and a finished row keeps only the binding's id.
struct RowEntry {
    engine::InputActionAsset* asset;
    std::string action;  // "Map/Action"
    const engine::InputBinding* binding;
};

// The rows of one scheme: in-game actions (Move by its keyboard parts only),
// then the menu's Navigate parts and Submit.
std::vector<RowEntry> RowsFor(engine::InputActionAsset* game, engine::InputActionAsset* menu, const std::string& scheme) {
    // A missing asset, map or action simply adds no rows. An action with several bindings in the
    // scheme gets a row for each.
    std::vector<RowEntry> out;
    if (game)
        if (auto* map = game->FindActionMap("Ingame"))
            for (auto& a : map->actions)
                for (auto& b : a.bindings) {
                    // A composite's head entry has no control of its own to rebind; its parts
                    // follow as bindings of their own and are judged separately.
                    if (b.isComposite || !b.InGroup(scheme)) continue;
                    // Move passes only as a composite part under "Keyboard". With "Gamepad" the
                    // condition fails for all its bindings, so the pad page has no Move row.
                    if (a.name == "Move" && !(scheme == "Keyboard" && b.isPartOfComposite)) continue;
                    out.push_back({game, "Ingame/" + a.name, &b});
                }
    if (menu)
        for (const char* name : {"UI/Navigate", "UI/Submit"})
            if (auto* a = menu->FindAction(name))
                for (auto& b : a->bindings) {
                    if (b.isComposite || !b.InGroup(scheme)) continue;
                    // A Navigate binding that is not a composite part gets no row. Submit has no
                    // such test, so its plain bindings are kept.
                    if (std::string(name) == "UI/Navigate" && !b.isPartOfComposite) continue;
                    out.push_back({menu, name, &b});
                }
    return out;
}

// Builds one row whose whole area is a button that starts rebinding, with a smaller reset button
// on it. The overlay and notice belong to the screen and are only passed on.
RebindActionUI* BuildRow(engine::Transform* page, const RowEntry& entry, float x, float y, engine::GameObject* overlay,
                         engine::CanvasGroup* notice) {
    auto* row = UIFactory::Element("Row_" + entry.action + "_" + entry.binding->name, page, {x, y}, {kColumnWidth, kRowHeight - 6});
    auto* bg = row->AddComponent<engine::Image>();
    bg->sprite = "Button";
    auto* button = row->AddComponent<engine::Button>();
    button->targetGraphic = bg;
    // Left empty here, like the binding text; both are handed to the RebindActionUI below.
    auto* label = UIFactory::Label("ActionLabel", row->transform(), {-250, 0}, {230, kRowHeight}, "", 30);
    label->alignment = engine::Text::Align::Left;
    UIFactory::Label("Part", row->transform(), {-70, 0}, {120, kRowHeight}, entry.binding->name, 28);
    auto* binding = UIFactory::Element("Binding", row->transform(), {140, 0}, {260, kRowHeight});
    auto* bindingText = UIFactory::Label("BindingText", binding->transform(), {0, 0}, {260, kRowHeight}, "", 30);
    auto* icon = UIFactory::Image("ActionBindingIcon", binding->transform(), {0, 0}, {40, 40}, {1, 1, 1, 1}, "Icon");
    icon->raycastTarget = false;
    // The icon takes the same place as the binding text, so it starts hidden to keep the two from
    // overlapping.
    icon->gameObject()->SetActive(false);
    auto* reset = UIFactory::Button("Reset", row->transform(), {330, 0}, "Reset", {110, kRowHeight - 10});
    // Keys move between rows; a row's own reset is for the pointer.
    reset->navigation.mode = engine::Navigation::Mode::None;
    auto* rebind = row->AddComponent<RebindActionUI>();
    rebind->m_ActionAsset = entry.asset;
    rebind->m_ActionName = entry.action;
    // The binding is remembered by id, not by its position in the list; ControlsScreen::Row finds
    // it again the same way.
    rebind->m_BindingId = entry.binding->id;
    rebind->m_ActionLabel = label;
    rebind->m_BindingText = bindingText;
    rebind->m_RebindOverlay = overlay;
    rebind->duplicateCanvas = notice;
    // The callbacks hold a handle and test it, so a click after the component is gone does
    // nothing.
    engine::Handle<RebindActionUI> r(rebind);
    ButtonResponse::On(button, [r] { if (r) r->StartInteractiveRebind(); });
    ButtonResponse::On(reset, [r] { if (r) r->ResetToDefault(); });
    return rebind;
}

// The two pad layouts differ only in their four face buttons. Shoulders, triggers, sticks,
// direction pad and menu buttons share generic sprites within their kind.
void Icons(DeviceIconsExample* icons) {
    auto pad = [](const char* south, const char* east, const char* west, const char* north) {
        DeviceIconsExample::GamepadIcons g;
        g.buttonSouth = south;
        g.buttonEast = east;
        g.buttonWest = west;
        g.buttonNorth = north;
        g.leftShoulder = g.rightShoulder = g.leftTrigger = g.rightTrigger = "KeyCap";
        g.startButton = g.selectButton = "Icon";
        g.dpad = g.dpadUp = g.dpadDown = g.dpadLeft = g.dpadRight = "Plus";
        g.leftStick = g.rightStick = g.leftStickPress = g.rightStickPress = "Joystick";
        return g;
    };
    icons->xbox = pad("ButtonSouth", "ButtonEast", "ButtonWest", "ButtonNorth");
    icons->ps4 = pad("Cross", "Ring", "Square", "Arrow");
    icons->mouse.leftButton = icons->mouse.rightButton = icons->mouse.middleButton = "Icon";
}

}  // namespace

// Searches the keyboard rows, then the gamepad rows, and returns the first match, or null if there
// is none. The action must be the full path: Row("UI/Submit", "", "Gamepad") looks for a plain
// Submit binding in the gamepad group.
RebindActionUI* ControlsScreen::Row(const std::string& action, const std::string& part, const std::string& scheme) const {
    for (auto* list : {&keyboardRows, &gamepadRows})
        for (RebindActionUI* r : *list) {
            engine::InputAction* a = r->action();
            // A row whose action cannot be resolved is passed over, so one such row does not stop
            // the search.
            if (!a || r->m_ActionName != action) continue;
            // Gives a negative index when the id is not among the action's bindings, hence the
            // test before it is used to index.
            int i = a->FindBindingIndex(r->m_BindingId);
            if (i >= 0 && a->bindings[static_cast<size_t>(i)].name == part && a->bindings[static_cast<size_t>(i)].InGroup(scheme))
                return r;
        }
    return nullptr;
}

// Creates the parts in the order they depend on each other: popup and panel, shared overlay and
// notice, scheme pages, touch page, then the links between tabs, which need the full tab list.
ControlsScreen ControlsScreenTemplate::Build(engine::Transform* parent, engine::InputActionAsset* playerControls,
                                             engine::InputActionAsset* menuNavigation, int order) {
    ControlsScreen screen;
    engine::Canvas* canvas = UIFactory::ScreenCanvas("ControlsScreen", order, parent);
    auto* popup = canvas->gameObject()->AddComponent<Popup>();
    UIFactory::Group(canvas->gameObject(), 0);
    popup->disableInputsWhenOpen = true;
    screen.popup = popup;
    auto* panel = UIFactory::Image("Panel", canvas->transform(), {0, 0}, {1700, 1000}, {1, 1, 1, 1}, "Panel");
    popup->panelTransform = panel->transform();
    UIFactory::Label("Title", panel->transform(), {0, 440}, {900, 80}, "Controls", 60);
    auto* bar = UIFactory::Element("Tabs", panel->transform(), {0, 360}, {1600, 80});
    screen.tabs = bar->AddComponent<TabManager>();

    // Shared by the rows: the listening overlay and the duplicate notice, drawn over the pages.
    auto* pages = UIFactory::Element("Pages", panel->transform(), {0, 0}, {1700, 1000});
    auto* overlayImg = UIFactory::Image("RebindOverlay", panel->transform(), {0, -20}, {900, 240}, {0.05f, 0.04f, 0.08f, 0.92f}, "Panel");
    UIFactory::Label("Prompt", overlayImg->transform(), {0, 30}, {860, 90}, "Press a key or button...", 44);
    UIFactory::Label("CancelHint", overlayImg->transform(), {0, -50}, {860, 60}, "Escape (or B on a pad) cancels", 30);
    screen.overlay = overlayImg->gameObject();
    // Hidden at first. All rows hold this same object, so it can serve only one rebinding at a
    // time.
    screen.overlay->SetActive(false);
    auto* noticeText = UIFactory::Label("DuplicateNotice", panel->transform(), {0, -160}, {1200, 60},
                                        "That control is already in use; choose another.", 34);
    noticeText->color = {1, 0.55f, 0.45f, 1};
    screen.duplicateNotice = UIFactory::Group(noticeText->gameObject(), 0);

    // These strings also select binding groups and the target scheme of the resets, so they must
    // match the group names in the input assets, not just read well on a tab.
    const char* schemes[] = {"Keyboard", "Gamepad"};
    float tabX = -300;
    for (const char* scheme : schemes) {
        engine::GameObject* page = UIFactory::TabPage(pages->transform(), scheme, {0, -40}, {1600, 800});
        screen.tabs->tabList.push_back(UIFactory::TabButton(bar->transform(), page, scheme, tabX, {260, 72}));
        tabX += 300;
        std::vector<RowEntry> entries = RowsFor(playerControls, menuNavigation, scheme);
        // Must be a reference, so that the rows land in the returned struct and not in a copy.
        auto& rows = std::string(scheme) == "Keyboard" ? screen.keyboardRows : screen.gamepadRows;
        // Two columns: in-game actions on the left, the menu on the right.
        std::vector<engine::Button*> columns[2];
        for (auto& entry : entries) {
            bool menu = entry.asset == menuNavigation;
            auto& column = columns[menu ? 1 : 0];
            float x = menu ? 400.0f : -400.0f;
            // The column's size before the push is the row's place in it: the first row is at 300,
            // the second at 250, the third at 200. Each column counts for itself.
            float y = 300 - kRowHeight * static_cast<float>(column.size());
            rows.push_back(BuildRow(page->transform(), entry, x, y, screen.overlay, screen.duplicateNotice));
            column.push_back(rows.back()->gameObject()->GetComponent<engine::Button>());
        }
        engine::Button* reset = UIFactory::Button(std::string("ResetAll_") + scheme, page->transform(), {0, -400},
                                                  std::string("Reset ") + scheme + " controls", {560, 80});
        // Up and down a column, across to the same place in the other one.
        engine::Button* tabButton = screen.tabs->tabList.back()->gameObject()->GetComponent<engine::Button>();
        // Explicit takes up, down, left and right. The first row leads up to the tab and the last
        // one down to the reset button; left-column rows go across to the right, right-column rows
        // to the left.
        for (int c = 0; c < 2; ++c) {
            auto& column = columns[c];
            auto& other = columns[1 - c];
            for (size_t i = 0; i < column.size(); ++i) {
                // Clamps to the shorter column: from row 7 (counted from 0) with 5 rows opposite
                // it leads to row 4. The empty test comes first because size() - 1 would wrap
                // round on an empty list.
                engine::Selectable* across = other.empty() ? nullptr : other[std::min(i, other.size() - 1)];
                column[i]->navigation = engine::Navigation::Explicit(i > 0 ? column[i - 1] : static_cast<engine::Selectable*>(tabButton),
                                                                     i + 1 < column.size() ? column[i + 1] : static_cast<engine::Selectable*>(reset),
                                                                     c == 1 ? across : nullptr, c == 0 ? across : nullptr);
            }
        }
        // The tab and reset button can each lead to one row only, and the left column is chosen.
        // front() and back() need at least one row there.
        if (!columns[0].empty()) {
            tabButton->navigation.mode = engine::Navigation::Mode::Explicit;
            tabButton->navigation.selectOnDown = columns[0].front();
            reset->navigation = engine::Navigation::Explicit(columns[0].back(), nullptr, nullptr, nullptr);
        }
        // One resetter per asset, both on the same button, so one click resets the scheme in the
        // game and the menu controls. This relies on ButtonResponse::On adding a handler without
        // replacing the earlier one.
        for (auto* asset : {playerControls, menuNavigation}) {
            auto* resetter = reset->gameObject()->AddComponent<ResetDeviceBindings>();
            resetter->inputActions = asset;
            resetter->targetControlScheme = scheme;
            engine::Handle<ResetDeviceBindings> h(resetter);
            ButtonResponse::On(reset, [h] { if (h) h->ResetControlSchemeBindings(); });
        }
        (std::string(scheme) == "Keyboard" ? screen.resetKeyboard : screen.resetGamepad) = reset;
        // Each scheme page carries its own icon set, placed above that page's rows in the
        // hierarchy.
        auto* icons = page->AddComponent<DeviceIconsExample>();
        Icons(icons);
    }
    // By now tabX has moved from -300 through 0 to 300, the place of the third tab. This page has
    // no rows, so it appears in neither row list.
    engine::GameObject* touch = UIFactory::TabPage(pages->transform(), "Touchscreen", {0, -40}, {1600, 800});
    screen.tabs->tabList.push_back(UIFactory::TabButton(bar->transform(), touch, "Touch", tabX, {260, 72}));
    UIFactory::Label("TouchNote", touch->transform(), {0, 80}, {1400, 100}, "Touch controls cannot be rebound", 48);
    screen.tabs->startingTab = screen.tabs->tabList.front();
    auto& tabList = screen.tabs->tabList;
    // Runs after all tabs exist, since each needs its right-hand neighbour. The ends get null, so
    // movement does not wrap. Only mode, left and right are written; replacing the whole
    // navigation would lose the selectOnDown set above.
    for (size_t i = 0; i < tabList.size(); ++i) {
        auto* b = tabList[i]->gameObject()->GetComponent<engine::Button>();
        b->navigation.mode = engine::Navigation::Mode::Explicit;
        b->navigation.selectOnLeft = i > 0 ? tabList[i - 1]->gameObject()->GetComponent<engine::Button>() : nullptr;
        b->navigation.selectOnRight = i + 1 < tabList.size() ? tabList[i + 1]->gameObject()->GetComponent<engine::Button>() : nullptr;
    }

    screen.backButton = UIFactory::Button("Back", panel->transform(), {680, 440}, "Back", {240, 80});
    engine::Handle<Popup> p(popup);
    ButtonResponse::On(screen.backButton, [p] { if (p) p->Hide(); });
    // Opens with the selection on the keyboard tab, which is also the starting tab, so pressing
    // down leads into the rows being shown.
    popup->firstSelected = screen.tabs->tabList.front()->gameObject();
    return screen;
}

}  // namespace game
