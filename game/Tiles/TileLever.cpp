/*
 * Builds a two-state animator in code and drives a lever through reset, pull and hover. Init puts
 * the lever back to unpressed with its full hitbox, and OnInteract then animates a pull and, while
 * isFlicked is false, also raises the event, plays the sound and shrinks the hitbox. The isFlicked
 * latch separates the first pull from later ones until the next Init.
 */
#include "game/Tiles/TileLever.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Events/GameEvent.h"
#include "game/Managers/LevelManager.h"
#include "game/Managers/LootManager.h"

namespace game {

std::shared_ptr<engine::AnimatorController> TileLever::Controller() {
    // Built once on first use and shared by the levers that have no controller of their own, so a
    // change to it reaches them all.
    static std::shared_ptr<engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "Lever";
        engine::AnimatorState unpressed;
        unpressed.name = "Unpressed";
        engine::AnimatorState pressed;
        pressed.name = "Pressed";
        pressed.loop = false;
        pressed.length = 0.25f;
        engine::AnimatorTransition flick;
        flick.to = "Pressed";
        flick.conditions = {{IsFlicked, engine::AnimatorCondition::Mode::If, 0}};
        unpressed.transitions = {flick};
        // Pressed has no transition out, so with this controller the lever stays down until Init
        // fades it back.
        c->states = {unpressed, pressed};
        c->bools[IsFlicked] = false;
        return c;
    }();
    return controller;
}

void TileLever::FindAnimator() {
    if (!animator) animator = gameObject()->GetComponentInChildren<engine::Animator>(true);
    // A controller that is already assigned is kept.
    if (animator && !animator->runtimeAnimatorController) animator->SetController(Controller());
}

void TileLever::Setup() { transform()->SetForward(LevelManager::UpDirectionVector3()); }

void TileLever::Init() {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    FindAnimator();
    isFlicked = false;
    if (hitbox) hitbox->size = baseHitboxSize;
    if (animator) {
        animator->CrossFadeInFixedTime("Unpressed", 0);
        // The zero-length update applies the unpressed pose now instead of on the next animated
        // frame.
        animator->Update(0);
    }
}

engine::Routine TileLever::Flick() {
    if (animator) animator->SetBool(IsFlicked, true);
    // The flag stays up for 0.1 s so that the animator can see it, then drops so it cannot trigger
    // the transition again after a reset.
    co_await engine::WaitSeconds{0.1f};
    if (animator) animator->SetBool(IsFlicked, false);
}

void TileLever::OnInteract(Cell*, PlayerInteract*) {
    FindAnimator();
    StartRoutine(Flick());
    // The flick above runs on each pull; everything below happens once per Init.
    if (isFlicked) return;
    if (OnLeverFound) OnLeverFound->Raise();
    else engine::Log::Error("The lever has no lever-found channel");
    if (leverSound) leverSound->PlayOneShot(transform()->position());
    if (hitbox) hitbox->size = endHitboxSize;
    isFlicked = true;
}

void TileLever::OnHover() {
    LootManager* loot = LootManager::Instance();
    if (!loot || !outline) return;
    outline(true, loot->GetRarityColor(tileRarity));
}

void TileLever::OnStopHover() {
    if (outline) outline(false, engine::Color{0, 0, 0, 0});
}

}  // namespace game
