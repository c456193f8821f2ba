/*
 * Builds the boot screen in code: the persistent managers, a title with a loading line, a
 * hidden-until-needed choice between cloud and local save, and the CloudSyncScene that drives
 * them. The visible parts are created first because the sync component is then given pointers to
 * them, and the two buttons report the player's choice back to it.
 */
#include "game/Scenes/BootScene.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Managers/DataManager.h"
#include "game/Saving/CloudSaveManager.h"
#include "game/Saving/CloudSyncScene.h"
#include "game/Scenes/GameScenes.h"
#include "game/Templates/PersistentManagersTemplate.h"
#include "game/UI/ButtonResponse.h"
#include "game/UI/CanvasFader.h"
#include "game/UI/Popup.h"
#include "game/UI/UIFactory.h"

namespace game {

void BootScene::Build() {
    // Created first because the sync component below looks for its CloudSaveManager on this
    // object.
    engine::GameObject* managers = engine::Instantiate(PersistentManagersTemplate::Get());

    engine::Canvas* screen = UIFactory::ScreenCanvas("BootScreen", 10);
    UIFactory::FullImage("Background", screen->transform(), {0.05f, 0.04f, 0.08f, 1});
    auto* logoRoot = UIFactory::Stretched("Logo", screen->transform());
    UIFactory::Group(logoRoot, 0);
    // The fader sits on the logo root, which holds the title and the sync line; the background is
    // a sibling outside it.
    auto* fader = logoRoot->AddComponent<CanvasFader>();
    UIFactory::Label("Title", logoRoot->transform(), {0, 40}, {1200, 200}, "QUELMIRE", 140);
    UIFactory::Label("Sync", logoRoot->transform(), {0, -160}, {1200, 80}, "Loading your save...", 40);

    // The overwrite prompt; time keeps running behind it.
    engine::Canvas* promptCanvas = UIFactory::ScreenCanvas("CloudPrompt", 20);
    auto* prompt = promptCanvas->gameObject()->AddComponent<Popup>();
    UIFactory::Group(promptCanvas->gameObject(), 0);
    prompt->freezeTimeScale = false;
    auto* panel = UIFactory::Image("Panel", promptCanvas->transform(), {0, 0}, {1100, 560}, {1, 1, 1, 1}, "Panel");
    prompt->panelTransform = panel->transform();
    // Starts empty; the sync component receives it as promptText.
    engine::Text* text = UIFactory::Label("Message", panel->transform(), {0, 120}, {1000, 200}, "", 40);
    engine::Button* overwrite = UIFactory::Button("Overwrite", panel->transform(), {-250, -170}, "Load cloud save");
    engine::Button* ignore = UIFactory::Button("Ignore", panel->transform(), {250, -170}, "Keep this save");
    prompt->firstSelected = overwrite->gameObject();

    auto* syncGo = engine::GameObject::Create("CloudSync");
    auto* sync = syncGo->AddComponent<CloudSyncScene>();
    sync->canvasFader = fader;
    sync->popup = prompt;
    sync->promptText = text;
    // Stays null when the managers object or its CloudSaveManager is missing.
    sync->cloudSaveManager = managers ? managers->GetComponent<CloudSaveManager>() : nullptr;
    sync->mainMenuScene = TitleSceneName;
    // The buttons hold a handle and test it, so a click after the component is gone does nothing.
    engine::Handle<CloudSyncScene> s(sync);
    ButtonResponse::On(overwrite, [s] { if (s) s->PopupOverwrite(); });
    ButtonResponse::On(ignore, [s] { if (s) s->PopupIgnore(); });
}

}  // namespace game
