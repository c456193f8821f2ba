/*
 * Builds the void intro: a crack, a suck point and six glowing spirits under one root, all handed
 * to a CutsceneStartVoid on the canvas object along with its sounds and motion numbers. The shared
 * cutscene frame is added to the canvas itself, outside that root. Its player sends operation
 * strings to Run and a skip to Skip, both through a checked handle.
 */
#include "game/Scenes/IntroVoidScene.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/scene/DeferAwakeScope.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Cutscenes/CutscenePlayer.h"
#include "game/Cutscenes/CutsceneStartVoid.h"
#include "game/Cutscenes/CutsceneTimeline.h"
#include "game/Scenes/CutsceneSceneParts.h"
#include "game/UI/SelectOnStart.h"
#include "game/UI/UIFactory.h"

namespace game {

void IntroVoidScene::Build() {
    auto& reg = engine::AssetRegistry::Get();
    // Covers the whole build, so the component's references, spirit list and speeds are all set
    // before the scope ends.
    engine::DeferAwakeScope defer;
    engine::Canvas* canvas = UIFactory::ScreenCanvas("IntroVoidCanvas", 10);
    UIFactory::FullImage("Backdrop", canvas->transform(), {0.02f, 0.02f, 0.04f, 1});
    // Everything that shakes hangs under the root.
    engine::GameObject* root = UIFactory::Stretched("Root", canvas->transform());
    engine::Image* crack = UIFactory::Image("Crack", root->transform(), {0, 40}, {90, 620}, {0.75f, 0.6f, 1, 1},
                                            "diamond:#ffffff");
    // A bare element without a picture, at the same (0, 40) as the crack, so the two centres
    // coincide. Move one and the other must follow.
    engine::GameObject* suck = UIFactory::Element("SuckPoint", root->transform(), {0, 40}, {10, 10});
    engine::GameObject* spiritsRoot = UIFactory::Stretched("Spirits", root->transform());

    auto* cutscene = canvas->gameObject()->AddComponent<CutsceneStartVoid>();
    cutscene->rootTransform = root->transform();
    cutscene->crack = crack;
    cutscene->spiritsRoot = spiritsRoot->transform();
    cutscene->suckPoint = suck->transform();
    const engine::Vector2 spots[] = {{-700, 300}, {-520, -260}, {-300, 380}, {320, -340}, {560, 260}, {760, -80}};
    int i = 0;
    // Each spot gives one spirit, named Spirit0 to Spirit5. The glow is a child at (0, 0), so
    // moving the spirit's transform, which is what the cutscene keeps, carries the picture with
    // it.
    for (engine::Vector2 at : spots) {
        engine::GameObject* spirit = UIFactory::Element("Spirit" + std::to_string(i++), spiritsRoot->transform(), at, {70, 70});
        UIFactory::Image("Glow", spirit->transform(), {0, 0}, {70, 70}, {0.7f, 0.9f, 1, 0.9f}, "circle:#ffffff");
        cutscene->spirits.emplace_back(spirit->transform());
    }
    cutscene->introMusic = reg.Find<AudioEventSO>("IntroMusic");
    cutscene->voidAmbience = reg.Find<AudioEventSO>("VoidAmbience");
    cutscene->explodeSound = reg.Find<AudioEventSO>("IntroExplosion");
    cutscene->crackShakeAmplitude = 6;
    cutscene->suckSpeed = 900;
    cutscene->suckSpinSpeed = {90, 360};

    // Parented to the canvas and not to the root, so the frame does not move when the root shakes.
    CutsceneSceneParts::Frame frame = CutsceneSceneParts::Build(canvas->transform(), reg.Find<CutsceneTimeline>("Timeline IntroVoid"));
    cutscene->black = frame.black;
    cutscene->white = frame.white;
    engine::Handle<CutsceneStartVoid> c(cutscene);
    frame.player->onOperation = [c](const std::string& op) { if (c) c->Run(op); };
    CutsceneSceneParts::OnSkip(frame, [c] { if (c) c->Skip(); });
}

}  // namespace game
