/*
 * Builds the ending cutscene's objects in one call. A canvas gets a backdrop, a logo, a thanks
 * line and dust, and the CutsceneEnding on the canvas object is handed pointers to the parts it
 * uses. The shared cutscene parts are then built from the timeline asset. From there control runs
 * through callbacks: the player passes each operation string to Run, and a skip goes to Skip.
 */
#include "game/Scenes/EndingScene.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/DeferAwakeScope.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Cutscenes/CutsceneEnding.h"
#include "game/Cutscenes/CutscenePlayer.h"
#include "game/Cutscenes/CutsceneTimeline.h"
#include "game/Interfaces/IAchievementTrigger.h"
#include "game/Scenes/CutsceneSceneParts.h"
#include "game/UI/UIFactory.h"

namespace game {

void EndingScene::Build() {
    auto& reg = engine::AssetRegistry::Get();
    // Declared before the first object is created and alive until Build returns, so it spans
    // AddComponent and every field assignment after it.
    engine::DeferAwakeScope defer;
    engine::Canvas* canvas = UIFactory::ScreenCanvas("EndingCanvas", 10);
    UIFactory::FullImage("Backdrop", canvas->transform(), {0.0f, 0.0f, 0.0f, 1});
    auto* cutscene = canvas->gameObject()->AddComponent<CutsceneEnding>();
    engine::Image* logo = UIFactory::Image("Logo", canvas->transform(), {0, 140}, {520, 260}, {0.95f, 0.8f, 0.4f, 1},
                                           "star:#ffffff:#6a4a10");
    cutscene->logo = logo->transform();
    cutscene->thanks = UIFactory::Label("Thanks", canvas->transform(), {0, -120}, {1400, 100},
                                        engine::LocalizedString{"story", "cutscene.ending.thanks"}.Get(), 52);
    engine::GameObject* dust = engine::GameObject::Create("Dust", canvas->transform());
    cutscene->dustParticles = dust->AddComponent<engine::ParticleSystem>();
    cutscene->dust = cutscene->dustParticles;
    cutscene->endingMusic = reg.Find<AudioEventSO>("EndingMusic");
    cutscene->voidAmbience = reg.Find<AudioEventSO>("VoidAmbience");
    // The cast gives null if the asset does not implement the trigger interface, so this field can
    // stay null.
    cutscene->finalAchievementTrigger = dynamic_cast<IAchievementTrigger*>(reg.FindAsset("Trigger WatchEnding"));

    CutsceneSceneParts::Frame frame = CutsceneSceneParts::Build(canvas->transform(), reg.Find<CutsceneTimeline>("Timeline Ending"));
    cutscene->black = frame.black;
    cutscene->white = frame.white;
    // The callbacks outlive this function, so they hold a handle and test it before each call.
    engine::Handle<CutsceneEnding> c(cutscene);
    frame.player->onOperation = [c](const std::string& op) { if (c) c->Run(op); };
    CutsceneSceneParts::OnSkip(frame, [c] { if (c) c->Skip(); });
}

}  // namespace game
