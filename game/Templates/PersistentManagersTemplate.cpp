/*
 * Assembles one root object that carries the game's long-lived managers, with the transition
 * overlay and the loading tips as children. Build runs from top to bottom inside a deferred-awake
 * scope: it looks up shared assets by name, adds each manager to the root and fills in its fields.
 * One GameData pointer is shared by the data, game and loot managers and also supplies the
 * settings. Two callbacks, one on the game manager and one on an event listener, switch the tips
 * on and off. Get wraps Build in a template that is made once.
 */
#include "game/Templates/PersistentManagersTemplate.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/input/InputAction.h"
#include "engine/scene/DeferAwakeScope.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/Achievements/AchievementDatabase.h"
#include "game/Achievements/AchievementManager.h"
#include "game/Audio/AudioManager.h"
#include "game/Events/NotificationGameEvent.h"
#include "game/Templates/DeveloperToolsTemplate.h"
#include "game/Input/HapticManager.h"
#include "game/Input/InputManager.h"
#include "game/Input/UIInputModule.h"
#include "game/Loot/Coin.h"
#include "game/Managers/DataManager.h"
#include "game/Managers/GameManager.h"
#include "game/Managers/LootManager.h"
#include "game/Saving/CloudSaveManager.h"
#include "game/Saving/GameData.h"
#include "game/Scenes/GameScenes.h"
#include "game/Settings/SettingsManager.h"
#include "game/Events/GameEvent.h"
#include "game/Events/GameEventListener.h"
#include "game/UI/CanvasFader.h"
#include "game/UI/RandomTipSetter.h"
#include "game/UI/Transition.h"
#include "game/UI/UIFactory.h"
#include "game/Variables/IntVariable.h"

namespace game {

namespace {
const engine::Color kBlack{0, 0, 0, 1};
// Tip keys run from "tip-1" to "tip-6" in the "tips" table, so raising this count needs matching
// table entries.
constexpr int kTipCount = 6;

// Four bars that the transition lays out around its window.
engine::GameObject* Surround(const std::string& name, engine::Transform* parent) {
    auto* go = UIFactory::Stretched(name, parent);
    for (const char* bar : {"Bottom", "Top", "Left", "Right"}) {
        // Each bar starts with zero size at the centre, so it covers nothing until it is laid out.
        auto* img = UIFactory::Image(bar, go->transform(), {0, 0}, {0, 0}, kBlack);
        img->raycastTarget = false;
    }
    return go;
}

// The loading screen's tips, over the closed wipe; off until a run loads.
RandomTipSetter* BuildTips(engine::Transform* parent) {
    auto* go = UIFactory::Element("Tips", parent, {0, -300}, {1400, 160});
    // The group goes on the same object as the fader and the tip setter, so the whole tip is
    // handled as one element.
    UIFactory::Group(go, 0);
    auto* fader = go->AddComponent<CanvasFader>();
    auto* tips = go->AddComponent<RandomTipSetter>();
    tips->canvasFader = fader;
    tips->textObj = UIFactory::Label("Tip", go->transform(), {0, 0}, {1400, 160}, "", 44);
    for (int i = 1; i <= kTipCount; ++i) tips->tips.push_back({"tips", "tip-" + std::to_string(i)});
    tips->SetEnabled(false);
    return tips;
}

// The tip setter comes back through `tips` because the caller wires it to callbacks; the
// transition itself gets no pointer to it.
Transition* BuildTransition(engine::Transform* parent, RandomTipSetter*& tips) {
    engine::Canvas* canvas = UIFactory::ScreenCanvas("Transition", 1000, parent);
    auto* go = canvas->gameObject();
    auto* t = go->AddComponent<Transition>();
    t->canvas = canvas;
    t->canvasGroup = UIFactory::Group(go);
    // Windows first, their surrounds over them, the black fade on top.
    auto* square = UIFactory::Element("SquareMask", go->transform(), {0, 0}, {1080, 1080});
    t->squareMask = square;
    auto* circle = UIFactory::Image("TextCircleMask", go->transform(), {0, 0}, {540, 540}, kBlack, "CircleHole");
    circle->raycastTarget = false;
    t->textCircleMask = circle;
    t->squareBlack = Surround("SquareBlack", go->transform());
    t->textBackground = Surround("TextBackground", go->transform());
    t->loadingText = UIFactory::Label("LoadingText", go->transform(), {0, -420}, {1200, 100}, "Loading...", 56);
    t->gameOver = UIFactory::Label("GameOver", go->transform(), {0, 360}, {1400, 160}, "GAME OVER", 120)->gameObject();
    t->gameOverIce = UIFactory::FullImage("GameOverIce", go->transform(), {0.7f, 0.88f, 1, 0});
    t->gameOverIce->raycastTarget = false;
    // The ice starts both inactive and with zero alpha, so showing it takes activation as well as
    // a colour change.
    t->gameOverIce->gameObject()->SetActive(false);
    tips = BuildTips(go->transform());
    // Created after the tips, so an opaque fade covers them too; it starts with zero alpha.
    t->blackBackground = UIFactory::FullImage("BlackBackground", go->transform(), {0, 0, 0, 0});
    return t;
}
}  // namespace

void PersistentManagersTemplate::Build(engine::GameObject& root) {
    // Lasts until Build returns, so components wake with their fields filled rather than at the
    // moment they are added.
    engine::DeferAwakeScope defer;
    auto& reg = engine::AssetRegistry::Get();
    // This may be null: the managers then receive a null pointer, and only the settings step,
    // which reads through it, tests it first.
    GameData* gameData = reg.Find<GameData>("GameData");

    auto* cloud = root.AddComponent<CloudSaveManager>();
    (void)cloud;
    auto* data = root.AddComponent<DataManager>();
    data->gameData = gameData;
    data->cloudSaveScene = BootSceneName;

    auto* gm = root.AddComponent<GameManager>();
    gm->gameData = gameData;
    gm->hapticManager = root.AddComponent<HapticManager>();
    gm->gameScene = CaveSceneName;
    gm->mainScene = CampSceneName;
    gm->introScene = IntroVoidSceneName;
    gm->endingScene = EndingSceneName;
    gm->gameOverSound = reg.Find<AudioEventSO>("GameOver");
    gm->floorNumber = reg.Find<IntVariable>("FloorNumber");
    RandomTipSetter* tips = nullptr;
    gm->SetTransition(BuildTransition(root.transform(), tips));
    // Tips while the cave loads, gone once its first floor is set up.
    {
        // Both callbacks copy this handle instead of a raw pointer and test it first, because they
        // may fire after the tips object is gone.
        engine::Handle<RandomTipSetter> setter(tips);
        gm->onRunLoading = [setter] {
            if (!setter) return;
            setter->SetEnabled(true);
            setter->ForceDisplayTip();
        };
        auto* done = engine::GameObject::Create("On OnFinishGeneration", root.transform())->AddComponent<GameEventListener>();
        done->Event = reg.Find<GameEvent>("OnFinishGeneration");
        done->Response = [setter] {
            // The enabled test lets this act once per loading: the first finish after a run starts
            // turns the tips off, and later finishes return here until a run loads again.
            if (!setter || !setter->enabled()) return;
            setter->SetEnabled(false);
            if (setter->canvasFader) setter->canvasFader->ForceFade(false);
        };
    }

    AudioManager::CreateDefault(&root);
    InputManager* input = InputManager::CreateDefault(&root);

    auto* settings = root.AddComponent<SettingsManager>();
    // Without game data the settings manager keeps its own initial values for both fields.
    if (gameData) {
        settings->playerSettings = gameData->playerSettings;
        settings->defaultSettings = gameData->defaultSettings;
    }
    auto* loot = root.AddComponent<LootManager>();
    loot->gameData = gameData;
    loot->coinObject = reg.Find<Coin>("Coin");

    auto* achievements = root.AddComponent<AchievementManager>();
    achievements->database = reg.Find<AchievementDatabase>("AchievementDatabase");
    achievements->onAchievementUnlocked = reg.Find<NotificationGameEvent>("OnAchievementUnlocked");
    achievements->achievementUnlockedSound = reg.Find<AudioEventSO>("AchievementUnlocked");
    achievements->notificationString = engine::LocalizedString{"achievements", "achievement.unlocked"};

    DeveloperToolsTemplate::Build(root);
    root.AddComponent<engine::EventSystem>();
    auto* module = root.AddComponent<UIInputModule>();
    // The UI module takes its navigation actions from the input manager, and falls back to the
    // named asset when CreateDefault returned null.
    module->actions = input ? input->uiNavigate : reg.Find<engine::InputActionAsset>("UINavigation");
}

const engine::Template& PersistentManagersTemplate::Get() {
    // Built on the first call, so callers share one template whose address stays valid for the
    // rest of the program.
    static const engine::Template t{"PersistentManagers", [](engine::GameObject& root) { Build(root); }};
    return t;
}

}  // namespace game
