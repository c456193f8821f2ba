/*
 * Builds the office intro as a canvas with a backdrop, a desk, a window and two text labels. The
 * CutsceneStartOffice on the canvas object receives the labels, the ambience and the black and
 * white parts of the shared frame. The frame's player then drives it by operation strings through
 * Run, while a skip calls Skip.
 */
#include "game/Scenes/IntroOfficeScene.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/scene/DeferAwakeScope.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Cutscenes/CutscenePlayer.h"
#include "game/Cutscenes/CutsceneStartOffice.h"
#include "game/Cutscenes/CutsceneTimeline.h"
#include "game/Scenes/CutsceneSceneParts.h"
#include "game/UI/UIFactory.h"

namespace game {

void IntroOfficeScene::Build() {
    auto& reg = engine::AssetRegistry::Get();
    // Must stay above the first object creation: the cutscene component is added half-way down and
    // its fields are filled in only afterwards, all inside this scope.
    engine::DeferAwakeScope defer;
    engine::Canvas* canvas = UIFactory::ScreenCanvas("IntroOfficeCanvas", 10);
    UIFactory::FullImage("Backdrop", canvas->transform(), {0.2f, 0.18f, 0.15f, 1});
    UIFactory::Image("Desk", canvas->transform(), {0, -300}, {1300, 260}, {0.38f, 0.26f, 0.16f, 1}, "rounded:#ffffff");
    UIFactory::Image("Window", canvas->transform(), {-520, 180}, {360, 300}, {0.45f, 0.6f, 0.8f, 1}, "square:#ffffff");
    auto* cutscene = canvas->gameObject()->AddComponent<CutsceneStartOffice>();
    // Both texts are looked up once, while the scene is built, and passed to the labels as results
    // of Get.
    engine::LocalizedString title{"story", "cutscene.office.title"}, finale{"story", "cutscene.office.finale"};
    cutscene->titleText = UIFactory::Label("Title", canvas->transform(), {0, 120}, {1400, 140}, title.Get(), 80);
    cutscene->finaleText = UIFactory::Label("Finale", canvas->transform(), {0, -60}, {1400, 100}, finale.Get(), 44);
    cutscene->officeAmbience = reg.Find<AudioEventSO>("OfficeAmbience");

    CutsceneSceneParts::Frame frame =
        CutsceneSceneParts::Build(canvas->transform(), reg.Find<CutsceneTimeline>("Timeline IntroOffice"));
    cutscene->black = frame.black;
    cutscene->white = frame.white;
    engine::Handle<CutsceneStartOffice> c(cutscene);
    frame.player->onOperation = [c](const std::string& op) { if (c) c->Run(op); };
    CutsceneSceneParts::OnSkip(frame, [c] { if (c) c->Skip(); });
}

}  // namespace game
