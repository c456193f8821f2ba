#include "game/Scenes/EndingScene.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Cutscenes/CutsceneEnding.h"
#include "game/Interfaces/IAchievementTrigger.h"
#include "game/UI/ButtonResponse.h"
#include "game/UI/SelectOnStart.h"
#include "game/UI/UIFactory.h"

namespace game {

void EndingScene::Build() {
    engine::Canvas* canvas = UIFactory::ScreenCanvas("EndingCanvas", 10);
    UIFactory::FullImage("Backdrop", canvas->transform(), {0.0f, 0.0f, 0.0f, 1});
    UIFactory::Label("Caption", canvas->transform(), {0, 0}, {1400, 160}, "The end", 80);
    engine::Button* skip = UIFactory::Button("Skip", canvas->transform(), {720, -440}, "Skip", {300, 90});
    canvas->gameObject()->AddComponent<SelectOnStart>()->target = skip->gameObject();
    auto* cutscene = engine::GameObject::Create("Cutscene")->AddComponent<CutsceneEnding>();
    cutscene->finalAchievementTrigger =
        dynamic_cast<IAchievementTrigger*>(engine::AssetRegistry::Get().FindAsset("Trigger WatchEnding"));
    engine::Handle<CutsceneEnding> c(cutscene);
    ButtonResponse::On(skip, [c] { if (c) c->Finish(); });
}

}  // namespace game
