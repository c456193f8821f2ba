/*
 * Gives a cutscene canvas its fade images, skip button and timeline player, and lets the caller
 * say what skipping leads to. Build must come first, since OnSkip works on the frame it returns.
 */
#include "game/Scenes/CutsceneSceneParts.h"

#include "engine/scene/GameObject.h"
#include "engine/text/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Cutscenes/CutscenePlayer.h"
#include "game/Input/InputManager.h"
#include "game/Input/InputTrigger.h"
#include "game/UI/ButtonResponse.h"
#include "game/UI/SelectOnStart.h"
#include "game/UI/UIFactory.h"

namespace game {

CutsceneSceneParts::Frame CutsceneSceneParts::Build(engine::Transform* canvas, const CutsceneTimeline* timeline) {
    Frame f;
    // White starts clear and black starts opaque, so the scene opens on black until the timeline
    // changes it.
    f.white = UIFactory::FullImage("White", canvas, {1, 1, 1, 0});
    f.black = UIFactory::FullImage("Black", canvas, {0, 0, 0, 1});
    // Full-screen images would otherwise swallow clicks meant for what lies beneath them.
    f.white->raycastTarget = f.black->raycastTarget = false;
    f.skip = UIFactory::Button("Skip", canvas, {760, -450}, engine::LocalizedString{"story", "cutscene.skip"}.Get(),
                               {280, 84});
    canvas->gameObject()->AddComponent<SelectOnStart>()->target = f.skip->gameObject();
    f.player = canvas->gameObject()->AddComponent<CutscenePlayer>();
    f.player->timeline = timeline;
    f.player->black = f.black;
    f.player->white = f.white;
    return f;
}

void CutsceneSceneParts::OnSkip(const Frame& frame, std::function<void()> skip) {
    engine::Handle<CutscenePlayer> p(frame.player);
    // Button and cancel key share this routine. The player may already be gone, but the caller's
    // step still runs.
    auto run = [p, skip] {
        if (p) p->Stop();
        skip();
    };
    ButtonResponse::On(frame.skip, run);
    // Without an input manager only the button can skip.
    if (auto* input = InputManager::Instance()) {
        auto* cancel = frame.skip->gameObject()->AddComponent<InputTrigger>();
        cancel->inputActive = input->UICloseInput;
        cancel->onActive = run;
    }
}

}  // namespace game
