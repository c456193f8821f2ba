/*
 * Builds the camp in dependency order: the persistent managers, then the world, whose controller
 * is handed on to everything that follows. One screen canvas carries the Settings and Codex
 * buttons and the story screens. The trade stations are built onto the controller's area screens,
 * so the world must stand before them.
 */
#include "game/Scenes/CampScene.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Camp/CampController.h"
#include "game/Scenes/CampEconomy.h"
#include "game/Templates/CampWorldTemplate.h"
#include "game/Templates/StoryScreensTemplate.h"
#include "game/Templates/PersistentManagersTemplate.h"
#include "game/Templates/InformationScreenTemplate.h"
#include "game/Templates/SettingsScreenTemplate.h"
#include "game/UI/ButtonResponse.h"
#include "game/UI/SelectOnStart.h"
#include "game/UI/UIFactory.h"

namespace game {

void CampScene::Build() {
    engine::Instantiate(PersistentManagersTemplate::Get());
    CampController* camp = CampWorldTemplate::Build();
    engine::Canvas* canvas = UIFactory::ScreenCanvas("CampCanvas", 10);
    // The controller is read without a test, so the world template has to have returned one by
    // now.
    canvas->gameObject()->AddComponent<SelectOnStart>()->target = camp->firstSelectedSign;
    SettingsScreenTemplate::AddToScene(UIFactory::Button("Settings", canvas->transform(), {760, 440}, "Settings", {320, 90}));
    InformationScreenTemplate::AddToScene(UIFactory::Button("Codex", canvas->transform(), {760, 330}, "Codex", {320, 90}));

    CampEconomy::Build(camp);
    StoryScreensTemplate::AddToScene(canvas->transform());
}

}  // namespace game
