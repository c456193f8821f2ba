#include "game/Scenes/IntroOfficeScene.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Cutscenes/CutsceneStartOffice.h"
#include "game/UI/ButtonResponse.h"
#include "game/UI/SelectOnStart.h"
#include "game/UI/UIFactory.h"

namespace game {

void IntroOfficeScene::Build() {
    engine::Canvas* canvas = UIFactory::ScreenCanvas("IntroOfficeCanvas", 10);
    UIFactory::FullImage("Backdrop", canvas->transform(), {0.2f, 0.18f, 0.15f, 1});
    UIFactory::Label("Caption", canvas->transform(), {0, 0}, {1400, 160}, "The office", 80);
    engine::Button* skip = UIFactory::Button("Skip", canvas->transform(), {720, -440}, "Skip", {300, 90});
    canvas->gameObject()->AddComponent<SelectOnStart>()->target = skip->gameObject();
    auto* cutscene = engine::GameObject::Create("Cutscene")->AddComponent<CutsceneStartOffice>();
    engine::Handle<CutsceneStartOffice> c(cutscene);
    ButtonResponse::On(skip, [c] { if (c) c->Skip(); });
}

}  // namespace game
