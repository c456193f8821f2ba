#include "game/Scenes/CampScene.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Camp/CaveSelection.h"
#include "game/Scenes/CampEconomy.h"
#include "game/Templates/PersistentManagersTemplate.h"
#include "game/Templates/SettingsScreenTemplate.h"
#include "game/UI/ButtonResponse.h"
#include "game/UI/SelectOnStart.h"
#include "game/UI/UIFactory.h"

namespace game {

void CampScene::Build() {
    engine::Instantiate(PersistentManagersTemplate::Get());
    engine::Canvas* canvas = UIFactory::ScreenCanvas("CampCanvas", 10);
    UIFactory::FullImage("Ground", canvas->transform(), {0.16f, 0.22f, 0.12f, 1});
    UIFactory::Label("Name", canvas->transform(), {0, 380}, {1400, 140}, "The Camp", 96);
    engine::Button* enter = UIFactory::Button("EnterCave", canvas->transform(), {0, -200}, "Enter the cave", {560, 110});

    auto* selection = engine::GameObject::Create("CaveSelection")->AddComponent<CaveSelection>();
    selection->selectedVariant = LevelManager::CaveVariants::Default;
    engine::Handle<CaveSelection> s(selection);
    ButtonResponse::On(enter, [s] { if (s) s->PlayCave(); });
    canvas->gameObject()->AddComponent<SelectOnStart>()->target = enter->gameObject();
    SettingsScreenTemplate::AddToScene(UIFactory::Button("Settings", canvas->transform(), {760, 440}, "Settings", {320, 90}));

    CampEconomy::Build(canvas->transform());
}

}  // namespace game
