/*
 * Builds the debug console on the given root and, in developer mode only, the menu, the info
 * overlay and the key handling that shows them. Components that must keep working while hidden sit
 * on the root, and their visuals sit on canvases below it. Build returns pointers to what it made,
 * and BuildMenu wires each button to a method of the menu component. Input actions and game assets
 * are found by name in the asset registry.
 */
#include "game/Templates/DeveloperToolsTemplate.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/input/InputAction.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Debug/BetaInfo.h"
#include "game/Debug/DebugConsole.h"
#include "game/Debug/DebugMenu.h"
#include "game/Debug/DeveloperMode.h"
#include "game/Debug/DeveloperOverlayToggle.h"
#include "game/Events/GameEvent.h"
#include "game/Loot/Coin.h"
#include "game/Powerups/HealthPowerups.h"
#include "game/UI/ButtonResponse.h"
#include "game/UI/DropdownListView.h"
#include "game/UI/UIFactory.h"
#include "game/Variables/FloatVariable.h"

namespace game {

namespace {

// One image serves as the field's background and as its target graphic, and the text lies on a
// child of it. The field starts empty.
engine::InputField* NumberField(engine::Transform* parent, engine::Vector2 at, const std::string& name) {
    auto* bg = UIFactory::Image(name, parent, at, {220, 70}, {1, 1, 1, 1}, "UISprite");
    auto* field = bg->gameObject()->AddComponent<engine::InputField>();
    field->contentType = engine::InputField::ContentType::IntegerNumber;
    // Nine digits give at most 999,999,999, which fits a signed 32-bit integer; ten digits might
    // not.
    field->characterLimit = 9;
    auto* text = UIFactory::Label("Text", bg->transform(), {0, 0}, {200, 70}, "", 34);
    text->color = {0, 0, 0, 1};
    field->textComponent = text;
    field->targetGraphic = bg;
    return field;
}

// Called from Build only in developer mode. The component goes on the root while everything
// visible goes under its canvas.
DebugMenu* BuildMenu(engine::GameObject& root) {
    auto& reg = engine::AssetRegistry::Get();
    auto* menu = root.AddComponent<DebugMenu>();
    // Without the Developer asset the action is left at its default and the rest of the menu is
    // still built.
    if (auto* asset = reg.Find<engine::InputActionAsset>("Developer")) menu->toggleMenu = asset->FindAction("Developer/ToggleMenu");
    engine::Canvas* canvas = UIFactory::ScreenCanvas("DebugMenu", 950, root.transform());
    menu->canvas = canvas;
    menu->canvasGroup = UIFactory::Group(canvas->gameObject());
    menu->skipFloor = reg.Find<GameEvent>("DebugSkipFloor");
    menu->coin = reg.Find<Coin>("Coin");
    menu->healthPowerup = reg.Find<HealthPowerups>("Powerup Health1");

    auto* panel = UIFactory::Image("Panel", canvas->transform(), {-640, 120}, {600, 760}, {1, 1, 1, 0.95f}, "Panel");
    UIFactory::Label("Title", panel->transform(), {0, 320}, {560, 70}, "Developer", 48);
    // The buttons capture this handle and test it on each click, so a click that arrives after the
    // menu is gone does nothing.
    engine::Handle<DebugMenu> m(menu);
    ButtonResponse::On(UIFactory::Button("SkipFloor", panel->transform(), {0, 220}, "Skip floor", {480, 80}),
                       [m] { if (m) m->SkipFloor(); });
    auto* items = UIFactory::Image("Items", panel->transform(), {0, 110}, {480, 70}, {1, 1, 1, 1}, "Button");
    // The image made above is both the dropdown's target graphic and the parent of its caption, so
    // it has to come first.
    auto* dropdown = items->gameObject()->AddComponent<engine::Dropdown>();
    dropdown->targetGraphic = items;
    dropdown->captionText = UIFactory::Label("Caption", items->transform(), {0, 0}, {460, 70}, "", 32);
    // The list view shares the dropdown's object and needs this pointer to know which dropdown it
    // shows.
    items->gameObject()->AddComponent<DropdownListView>()->dropdown = dropdown;
    menu->itemsDropdown = dropdown;
    // Field and button form a row: their positions lie 250 apart and both are 220 wide, which
    // leaves a gap of 30.
    menu->itemAmountInput = NumberField(panel->transform(), {-120, 20}, "ItemAmount");
    ButtonResponse::On(UIFactory::Button("GiveItem", panel->transform(), {130, 20}, "Give", {220, 70}),
                       [m] { if (m) m->GiveItem(); });
    menu->coinAmountInput = NumberField(panel->transform(), {-120, -90}, "CoinAmount");
    ButtonResponse::On(UIFactory::Button("AddCoins", panel->transform(), {130, -90}, "Add coins", {220, 70}),
                       [m] { if (m) m->AddCoins(); });
    ButtonResponse::On(UIFactory::Button("AddHealth", panel->transform(), {0, -200}, "Health powerup", {480, 80}),
                       [m] { if (m) m->AddHealth(); });
    return menu;
}

}  // namespace

DeveloperTools DeveloperToolsTemplate::Build(engine::GameObject& root) {
    DeveloperTools tools;
    auto& reg = engine::AssetRegistry::Get();
    // The console keeps its lines always; its panel shows only for developers.
    engine::Canvas* consoleCanvas = UIFactory::ScreenCanvas("DebugConsolePanel", 900, root.transform());
    // The component is on the root, not on the canvas, so hiding the panel does not stop it.
    auto* console = root.AddComponent<DebugConsole>();
    auto* text = UIFactory::Label("DebugText", consoleCanvas->transform(), {480, -120}, {900, 800}, "", 22);
    text->alignment = engine::Text::Align::BottomLeft;
    // Console lines may contain tag-like text; with rich text off it is shown as written.
    text->richText = false;
    console->debugText = text;
    consoleCanvas->SetEnabled(false);
    tools.console = console;
    // Outside developer mode the result has a console but null menu and betaInfo, so callers must
    // test those two before use.
    if (!DeveloperMode::On()) return tools;

    tools.menu = BuildMenu(root);
    engine::Canvas* infoCanvas = UIFactory::ScreenCanvas("BetaInfoCanvas", 960, root.transform());
    auto* infoRoot = UIFactory::Element("BetaInfoRoot", infoCanvas->transform(), {660, 440}, {560, 180});
    auto* infoText = UIFactory::Label("BetaInfo", infoRoot->transform(), {0, 0}, {560, 180}, "", 26);
    infoText->richText = false;
    // The script shares an object with the text's parent, and that object is what the toggle
    // receives below.
    auto* info = infoRoot->AddComponent<BetaInfo>();
    info->textObj = infoText;
    info->speedMultiplier = reg.Find<FloatVariable>("SpeedMultiplier");
    tools.betaInfo = info;

    // Placed on the root, outside both things it switches, so hiding them leaves the key working.
    auto* toggle = root.AddComponent<DeveloperOverlayToggle>();
    if (auto* asset = reg.Find<engine::InputActionAsset>("Developer")) toggle->toggle = asset->FindAction("Developer/ToggleOverlays");
    // The overlay is passed as an object and the console as a canvas, since the console's
    // component must stay active.
    toggle->betaInfo = infoRoot;
    toggle->consoleCanvas = consoleCanvas;
    return tools;
}

}  // namespace game
