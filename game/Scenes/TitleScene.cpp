/*
 * Builds the title screen: sky decor, the main menu, the high-score table, a new-game confirmation
 * and the settings entry. MainMenu gets the groups, sounds and shader step it works with, while
 * StartScreen runs the table and shares the menu's canvas group with it. Buttons reach these
 * components through ButtonResponse callbacks, many of them holding handles that are tested on
 * each click. Navigation for keys and gamepads is linked by hand, so the menu's buttons have to
 * exist before the parts that link to them.
 */
#include "game/Scenes/TitleScene.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/RectTransform.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Managers/GameManager.h"
#include "game/Saving/GameData.h"
#include "game/Templates/SettingsScreenTemplate.h"
#include "game/UI/ButtonResponse.h"
#include "game/UI/HighscoreDisplay.h"
#include "game/UI/Highscores.h"
#include "game/UI/StartScreen.h"
#include "game/UI/SelectOnStart.h"
#include "game/UI/MainMenu.h"
#include "game/UI/NewGameStarter.h"
#include "game/UI/Popup.h"
#include "game/UI/QuitGameCaller.h"
#include "game/UI/ShaderCompilation.h"
#include "game/UI/UIFactory.h"

namespace game {

namespace {
// Wraps a label in an element with its own canvas group, started at 0, and returns the group, so
// the holder can act on the text as a whole. The box is twice as high as the font size: size 44
// gives 1600 by 88.
engine::CanvasGroup* GroupedLabel(const std::string& name, engine::Transform* parent, engine::Vector2 at,
                                  const std::string& text, float size) {
    auto* go = UIFactory::Element(name, parent, at, {1600, size * 2});
    UIFactory::Label("Text", go->transform(), {0, 0}, {1600, size * 2}, text, size);
    return UIFactory::Group(go, 0);
}

// The high-score table over the menu: five rows, the own-score row, the name
// entry, and Replay (a new run) and Back.
StartScreen* BuildHighscores(engine::Transform* canvas, engine::CanvasGroup* mainMenu) {
    auto* root = UIFactory::Stretched("Highscores", canvas);
    // This group covers the table, the name entry and both buttons, since all of them hang under
    // the root.
    UIFactory::Group(root, 0);
    auto* table = root->AddComponent<Highscores>();
    auto* shown = UIFactory::Element("Table", root->transform(), {0, 60}, {1000, 700});
    UIFactory::Label("Heading", shown->transform(), {0, 300}, {1000, 100}, "High scores", 72);
    // Makes one table line, 80 high, with an empty name and a "-" score as placeholders. It is
    // used for the ranked rows and for the own-score row.
    auto row = [](const std::string& name, engine::Transform* parent, float y) {
        auto* go = UIFactory::Element(name, parent, {0, y}, {900, 80});
        auto* d = go->AddComponent<HighscoreDisplay>();
        d->playerName = UIFactory::Label("Name", go->transform(), {-200, 0}, {500, 80}, "", 44);
        d->score = UIFactory::Label("Score", go->transform(), {300, 0}, {300, 80}, "-", 44);
        return d;
    };
    // Rows sit 90 apart: Row1 at 190, Row2 at 100, and Row5 at -170. The own-score row is fixed at
    // -280, so a sixth row at -260 would overlap it; changing the table size means moving that row
    // too.
    for (size_t i = 0; i < Highscores::TableSize; ++i)
        table->displays.push_back(row("Row" + std::to_string(i + 1), shown->transform(), 190 - 90.0f * static_cast<float>(i)));
    table->yourScore = row("YourScore", shown->transform(), -280);
    table->yourScore->playerName->SetText("Your score");
    table->highscoreDisplay = shown;

    auto* entry = UIFactory::Element("NewHighscore", root->transform(), {0, 60}, {1000, 500});
    UIFactory::Label("Prompt", entry->transform(), {0, 150}, {1000, 100}, "New high score! Your name:", 56);
    auto* fieldGo = UIFactory::Image("Name", entry->transform(), {0, 20}, {700, 96}, {1, 1, 1, 1}, "Panel")->gameObject();
    auto* field = fieldGo->AddComponent<engine::InputField>();
    // The limit comes from the table's own constant, so the field and the table agree on the
    // longest name.
    field->characterLimit = static_cast<int>(Highscores::MaxNameLength);
    field->textComponent = UIFactory::Label("Text", fieldGo->transform(), {0, 0}, {660, 96}, "", 44);
    field->placeholder = UIFactory::Label("Placeholder", fieldGo->transform(), {0, 0}, {660, 96}, "Player", 44);
    table->textField = field;
    engine::Button* ok = UIFactory::Button("AcceptName", entry->transform(), {0, -130}, "OK");
    engine::Handle<Highscores> h(table);
    // After the name is accepted, the selection moves to Back so keys and gamepads still have a
    // target. backButton is assigned further down; that works because the lambda reads it through
    // the handle on click, not now.
    ButtonResponse::On(ok, [h] {
        if (!h) return;
        h->AcceptName();
        if (auto* es = engine::EventSystem::current()) es->SetSelectedGameObject(h->backButton);
    });
    // Submitting the field reaches the same AcceptName as the OK button. The table keeps what
    // Subscribe returns.
    table->acceptResponse = field->onSubmit.Subscribe([h](const std::string&) { if (h) h->AcceptName(); });
    table->newHighscore = entry;
    // Name entry and table both start inactive, while Replay and Back hang directly under the root
    // and are not affected.
    entry->SetActive(false);
    shown->SetActive(false);

    auto* screen = root->AddComponent<StartScreen>();
    screen->mainMenu = mainMenu;
    screen->highscores = table;
    engine::Button* replay = UIFactory::Button("Replay", root->transform(), {-260, -420}, "Replay");
    engine::Button* back = UIFactory::Button("ScoresBack", root->transform(), {260, -420}, "Back");
    // Explicit mode follows only the links set by hand: Replay leads right to Back and Back leads
    // left to Replay, with no way up or down.
    replay->navigation.mode = back->navigation.mode = engine::Navigation::Mode::Explicit;
    replay->navigation.selectOnRight = back;
    back->navigation.selectOnLeft = replay;
    table->replayButton = replay->gameObject();
    engine::Handle<StartScreen> st(screen);
    ButtonResponse::On(replay, [st] { if (st) st->StartGame(); });
    table->backButton = back->gameObject();
    ButtonResponse::On(back, [st] { if (st) st->HideHighscores(); });
    return screen;
}
}  // namespace

void TitleScene::Build() {
    auto& reg = engine::AssetRegistry::Get();
    GameData* gameData = reg.Find<GameData>("GameData");

    engine::Canvas* canvas = UIFactory::ScreenCanvas("TitleCanvas", 10);
    UIFactory::FullImage("Sky", canvas->transform(), {0.06f, 0.05f, 0.12f, 1});
    // The sky's decor, behind the menu: stars, dust, and the community panel.
    engine::CanvasGroup* starsRoot = UIFactory::Group(UIFactory::Stretched("Stars", canvas->transform()), 0);
    // Twinkle is nested inside Stars, so the outer group governs all the stars and the inner one
    // only its own share.
    engine::CanvasGroup* twinkle = UIFactory::Group(UIFactory::Stretched("Twinkle", starsRoot->transform()), 0);
    const engine::Vector2 starAt[] = {{-820, 420}, {-610, 300}, {-420, 470}, {-150, 390}, {180, 450}, {430, 330},
                                      {650, 460}, {840, 300}, {-760, 120}, {780, 90}, {-300, 200}, {320, 180}};
    // Even stars go to the outer group and odd ones to Twinkle; every third, from 0, is 16 wide
    // and the others 10. Star3 is therefore a large one in Twinkle, and Star4 a small one in
    // Stars.
    for (size_t i = 0; i < std::size(starAt); ++i)
        UIFactory::Image("Star" + std::to_string(i), (i % 2 ? twinkle : starsRoot)->transform(), starAt[i],
                         {i % 3 ? 10.0f : 16.0f, i % 3 ? 10.0f : 16.0f}, {1, 0.97f, 0.85f, 1}, "Spark");
    engine::CanvasGroup* dust = UIFactory::Group(UIFactory::Stretched("Dust", canvas->transform()), 0);
    // The motes spread evenly from x -840 to 840 in steps of 240, while y cycles through -480,
    // -443 and -406. Mote4 lands at (120, -443).
    for (int i = 0; i < 8; ++i)
        UIFactory::Image("Mote" + std::to_string(i), dust->transform(), {-840.0f + 240.0f * static_cast<float>(i), -480.0f + 37.0f * static_cast<float>(i % 3)},
                         {6, 6}, {0.85f, 0.75f, 0.6f, 0.5f}, "Spark");
    auto* menuRoot = UIFactory::Stretched("Menu", canvas->transform());
    // MainMenu and StartScreen both receive this one group. The splash and compiling labels are
    // parented to the canvas instead, so it does not cover them.
    engine::CanvasGroup* mainGroup = UIFactory::Group(menuRoot);

    auto* menu = engine::GameObject::Create("MainMenu")->AddComponent<MainMenu>();
    menu->mainCanvasGroup = mainGroup;
    menu->glow = UIFactory::Group(UIFactory::Image("Glow", menuRoot->transform(), {0, 260}, {900, 300},
                                                   {1, 0.9f, 0.6f, 0.35f}, "Glow")->gameObject(), 0);
    menu->titleCanvas = GroupedLabel("Title", menuRoot->transform(), {0, 260}, "QUELMIRE", 160);
    menu->subtitleCanvas = GroupedLabel("Subtitle", menuRoot->transform(), {0, 130}, "Dig deeper before the clock runs out", 44);
    menu->splashScreen1 = GroupedLabel("Splash1", canvas->transform(), {0, 0}, "A Quelmire team game", 64);
    menu->splashScreen2 = GroupedLabel("Splash2", canvas->transform(), {0, 0}, "Made with our own engine", 64);
    menu->starsRoot = starsRoot;
    menu->stars = twinkle;
    menu->dust = dust;
    engine::GameObject* community = UIFactory::Element("Community", menuRoot->transform(), {720, -440}, {420, 110});
    UIFactory::Label("Text", community->transform(), {0, 0}, {420, 110}, "Join the Quelmire community", 30);
    menu->discordCanvasGroup = UIFactory::Group(community, 0);
    menu->titleSound = reg.Find<AudioEventSO>("TitleSound");
    menu->playSound = reg.Find<AudioEventSO>("PlaySound");

    // Placed on the menu's own object, and given the same GameData asset that the new-game starter
    // receives below.
    auto* shaders = menu->gameObject()->AddComponent<ShaderCompilation>();
    shaders->gameData = gameData;
    shaders->shaderVariants = &ShaderCompilation::EmptyCollection();
    menu->shaderCompilation = shaders;
    menu->compilingCanvas = GroupedLabel("Compiling", canvas->transform(), {0, 0}, "Preparing the caves...", 56);

    engine::Button* play = UIFactory::Button("Play", menuRoot->transform(), {0, -60}, "Play");
    engine::Button* scores = UIFactory::Button("Highscores", menuRoot->transform(), {0, -170}, "High scores");
    engine::Button* newGame = UIFactory::Button("NewGame", menuRoot->transform(), {0, -280}, "New game");
    engine::Button* quit = UIFactory::Button("Quit", menuRoot->transform(), {0, -390}, "Quit");
    // The four buttons form a vertical chain, Play, High scores, New game, Quit, linked in both
    // directions and not wrapping at the ends. A button inserted between two others needs the
    // links of both neighbours changed.
    play->navigation.mode = engine::Navigation::Mode::Explicit;
    play->navigation.selectOnDown = scores;
    scores->navigation.mode = engine::Navigation::Mode::Explicit;
    scores->navigation.selectOnUp = play;
    scores->navigation.selectOnDown = newGame;
    newGame->navigation.mode = engine::Navigation::Mode::Explicit;
    newGame->navigation.selectOnUp = scores;
    newGame->navigation.selectOnDown = quit;
    quit->navigation.mode = engine::Navigation::Mode::Explicit;
    quit->navigation.selectOnUp = newGame;
    engine::Handle<MainMenu> m(menu);
    ButtonResponse::On(play, [m] { if (m) m->ClickPlay(); });
    // The caller is a component of the Quit button's own object, so the raw pointer captured below
    // belongs to the object being clicked.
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
    // Back, not the confirming button, is named as first selection, so a hasty press does not cost
    // the player the save.
    confirm->firstSelected = no->gameObject();
    auto* starter = yes->gameObject()->AddComponent<NewGameStarter>();
    starter->gameData = gameData;
    engine::Handle<Popup> c(confirm);
    ButtonResponse::On(newGame, [c] { if (c) c->Display(); });
    ButtonResponse::On(no, [c] { if (c) c->Hide(); });
    // Hides the popup first and then starts the new game, which happens even if the popup is
    // already gone.
    ButtonResponse::On(yes, [c, starter] {
        if (c) c->Hide();
        starter->Trigger();
    });

    // Settings, beside Quit.
    engine::Button* settings = UIFactory::Button("Settings", menuRoot->transform(), {560, -390}, "Settings", {400, 96});
    // Both buttons sit at y -390, so Quit leads sideways to Settings. The next line gives Settings
    // links to New game and Quit and leaves its other two directions empty.
    quit->navigation.selectOnRight = settings;
    settings->navigation = engine::Navigation::Explicit(newGame, nullptr, quit, nullptr);
    SettingsScreenTemplate::AddToScene(settings);
    engine::Handle<StartScreen> start(BuildHighscores(canvas->transform(), mainGroup));
    // Adds a second response to Back, beside the HideHighscores one from BuildHighscores. It lives
    // here because that function does not know the High scores button, to which the selection
    // returns.
    if (start && start->highscores && start->highscores->backButton) {
        auto* backButton = start->highscores->backButton->GetComponent<engine::Button>();
        ButtonResponse::On(backButton, [scores] {
            if (auto* es = engine::EventSystem::current()) es->SetSelectedGameObject(scores->gameObject());
        });
    }
    // Keys and gamepads carry on in the table: the name field or Back.
    ButtonResponse::On(scores, [start] {
        // The table is shown before it is asked whether it waits for a name, so the answer belongs
        // to this showing. If it does and the field exists, the field is selected, otherwise Back.
        // Without an event system the table still opens.
        if (!start) return;
        start->ShowHighscores();
        auto* es = engine::EventSystem::current();
        if (!es || !start->highscores) return;
        Highscores* h = start->highscores;
        es->SetSelectedGameObject(h->WaitingForName() && h->textField ? h->textField->gameObject() : h->backButton);
    });

    // Play is selected first, so a key or button press works at once.
    canvas->gameObject()->AddComponent<SelectOnStart>()->target = play->gameObject();
}

}  // namespace game
