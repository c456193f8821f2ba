#include "game/Scenes/TitleScene.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Managers/GameManager.h"
#include "game/Saving/GameData.h"
#include "game/Templates/SettingsScreenTemplate.h"
#include "game/UI/ButtonResponse.h"
#include "game/UI/SelectOnStart.h"
#include "game/UI/MainMenu.h"
#include "game/UI/NewGameStarter.h"
#include "game/UI/Popup.h"
#include "game/UI/QuitGameCaller.h"
#include "game/UI/ShaderCompilation.h"
#include "game/UI/UIFactory.h"

namespace game {

namespace {
engine::CanvasGroup* GroupedLabel(const std::string& name, engine::Transform* parent, engine::Vector2 at,
                                  const std::string& text, float size) {
    auto* go = UIFactory::Element(name, parent, at, {1600, size * 2});
    UIFactory::Label("Text", go->transform(), {0, 0}, {1600, size * 2}, text, size);
    return UIFactory::Group(go, 0);
}
}  // namespace

void TitleScene::Build() {
    auto& reg = engine::AssetRegistry::Get();
    GameData* gameData = reg.Find<GameData>("GameData");

    engine::Canvas* canvas = UIFactory::ScreenCanvas("TitleCanvas", 10);
    UIFactory::FullImage("Sky", canvas->transform(), {0.06f, 0.05f, 0.12f, 1});
    auto* menuRoot = UIFactory::Stretched("Menu", canvas->transform());
    engine::CanvasGroup* mainGroup = UIFactory::Group(menuRoot);

    auto* menu = engine::GameObject::Create("MainMenu")->AddComponent<MainMenu>();
    menu->mainCanvasGroup = mainGroup;
    menu->glow = UIFactory::Group(UIFactory::Image("Glow", menuRoot->transform(), {0, 260}, {900, 300},
                                                   {1, 0.9f, 0.6f, 0.35f}, "Glow")->gameObject(), 0);
    menu->titleCanvas = GroupedLabel("Title", menuRoot->transform(), {0, 260}, "QUELMIRE", 160);
    menu->subtitleCanvas = GroupedLabel("Subtitle", menuRoot->transform(), {0, 130}, "Dig deeper before the clock runs out", 44);
    menu->splashScreen1 = GroupedLabel("Splash1", canvas->transform(), {0, 0}, "A Quelmire team game", 64);
    menu->splashScreen2 = GroupedLabel("Splash2", canvas->transform(), {0, 0}, "Made with our own engine", 64);
    menu->titleSound = reg.Find<AudioEventSO>("TitleSound");
    menu->playSound = reg.Find<AudioEventSO>("PlaySound");

    auto* shaders = menu->gameObject()->AddComponent<ShaderCompilation>();
    shaders->gameData = gameData;
    shaders->shaderVariants = &ShaderCompilation::EmptyCollection();
    menu->shaderCompilation = shaders;
    menu->compilingCanvas = GroupedLabel("Compiling", canvas->transform(), {0, 0}, "Preparing the caves...", 56);

    engine::Button* play = UIFactory::Button("Play", menuRoot->transform(), {0, -60}, "Play");
    engine::Button* newGame = UIFactory::Button("NewGame", menuRoot->transform(), {0, -180}, "New game");
    engine::Button* quit = UIFactory::Button("Quit", menuRoot->transform(), {0, -300}, "Quit");
    play->navigation.mode = engine::Navigation::Mode::Explicit;
    play->navigation.selectOnDown = newGame;
    newGame->navigation.mode = engine::Navigation::Mode::Explicit;
    newGame->navigation.selectOnUp = play;
    newGame->navigation.selectOnDown = quit;
    quit->navigation.mode = engine::Navigation::Mode::Explicit;
    quit->navigation.selectOnUp = newGame;
    engine::Handle<MainMenu> m(menu);
    ButtonResponse::On(play, [m] { if (m) m->ClickPlay(); });
    auto* quitter = quit->gameObject()->AddComponent<QuitGameCaller>();
    ButtonResponse::On(quit, [quitter] { quitter->Trigger(); });

    // A new game throws the current save away: it asks first.
    engine::Canvas* confirmCanvas = UIFactory::ScreenCanvas("NewGameConfirm", 20);
    auto* confirm = confirmCanvas->gameObject()->AddComponent<Popup>();
    UIFactory::Group(confirmCanvas->gameObject(), 0);
    auto* panel = UIFactory::Image("Panel", confirmCanvas->transform(), {0, 0}, {1000, 460}, {1, 1, 1, 1}, "Panel");
    confirm->panelTransform = panel->transform();
    UIFactory::Label("Message", panel->transform(), {0, 100}, {900, 160}, "Start a new game? Your current save is lost.", 40);
    engine::Button* yes = UIFactory::Button("Yes", panel->transform(), {-220, -130}, "New game", {380, 96});
    engine::Button* no = UIFactory::Button("No", panel->transform(), {220, -130}, "Back", {380, 96});
    confirm->firstSelected = no->gameObject();
    auto* starter = yes->gameObject()->AddComponent<NewGameStarter>();
    starter->gameData = gameData;
    engine::Handle<Popup> c(confirm);
    ButtonResponse::On(newGame, [c] { if (c) c->Display(); });
    ButtonResponse::On(no, [c] { if (c) c->Hide(); });
    ButtonResponse::On(yes, [c, starter] {
        if (c) c->Hide();
        starter->Trigger();
    });

    // Settings, beside Quit.
    engine::Button* settings = UIFactory::Button("Settings", menuRoot->transform(), {560, -300}, "Settings", {400, 96});
    quit->navigation.selectOnRight = settings;
    settings->navigation = engine::Navigation::Explicit(newGame, nullptr, quit, nullptr);
    SettingsScreenTemplate::AddToScene(settings);

    // Play is selected first, so a key or button press works at once.
    canvas->gameObject()->AddComponent<SelectOnStart>()->target = play->gameObject();
}

}  // namespace game
