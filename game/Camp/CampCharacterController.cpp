/*
 * Moves the camp character between the fire and a station along splines, with sprites, sounds and
 * small tweens timed to the walk. SwitchStation and SwitchMain cancel what is running, replace
 * currentData and, after a start delay, call ApplyCurrentData. That starts PlaySpline, whose
 * delayed calls lead to SwitchToWalking and finally Arrive. The steps read currentData when they
 * fire, so it must be replaced only after ResetPreviousState has killed the old tweens. Grunts and
 * tickle dialogue run on timers of their own.
 */
#include "game/Camp/CampCharacterController.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/StaticReset.h"
#include "engine/material/Material.h"
#include "engine/render/Spline.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Audio/AudioManager.h"
#include "game/Camp/ShopkeeperWorkItem.h"
#include "game/Events/DialogueEventData.h"
#include "game/Events/DialogueGameEvent.h"

namespace game {

QUELMIRE_STATIC_RESET(CampCharacterController) { CampCharacterController::ResetStatics(); }

void CampCharacterController::Awake() {
    // Set before PlayGruntSounds, which takes its sound from currentData.
    currentData = mainData;
    atStation = false;
    // The resting scale, which the stretch at the end of a walk and ResetPreviousState both return
    // to.
    if (spriteTransform) startingScale = spriteTransform->localScale;
    PlayGruntSounds();
    SetBumpMap(mainData.idleNormalMap);
    if (shopkeeperItemAnimation) shopkeeperItemAnimation->Stop();
}

void CampCharacterController::Start() {
    if (footstepSounds) {
        // Only created and attached here; StartFootsteps starts it with a walk and Arrive fades it
        // out.
        footstepInstance = AudioManager::CreateInstance(footstepSounds->eventReference);
        if (spriteTransform) AudioManager::AttachInstanceToSceneObject(footstepInstance, spriteTransform->gameObject());
        AudioManager::SetInstanceParameter(footstepInstance, "footstep_speed", 1);
    }
    // At the fire, working, until the first walk.
    if (sprite && mainData.workAnimation) {
        sprite->Play(mainData.workAnimation);
        sprite->flipX = mainData.workFlipX;
    }
}

void CampCharacterController::Update() {
    if (spriteTransform) CurrentCharacterPosition = spriteTransform->position();
}

void CampCharacterController::OnDisable() { gruntTween.Kill(false); }

void CampCharacterController::OnDestroy() {
    for (engine::Tween* t : {&spriteSwitchTween, &scaleTween, &splineTween, &startDelayTween, &gruntTween,
                             &bobSequenceDelay, &tickleDelay})
        t->Kill(false);
    bobSequence.Kill(false);
    // Dropping the subscription keeps the animator from calling back into a destroyed character.
    workCycle = {};
    // The footsteps would outlive the camp otherwise.
    footstepInstance.stop(engine::StopMode::Immediate);
    footstepInstance.release();
    footstepInstance = {};
}

void CampCharacterController::SetBumpMap(const std::shared_ptr<engine::Texture2D>& map) {
    if (spriteRenderer) spriteRenderer->material().SetTexture(BUMP_MAP, map);
}

// Cancels the walk in progress so that none of its delayed steps, Arrive included, fires into the
// next one. The tickle delay is left running because it does not belong to a walk.
void CampCharacterController::ResetPreviousState() {
    for (engine::Tween* t : {&spriteSwitchTween, &startDelayTween, &scaleTween, &splineTween, &gruntTween, &bobSequenceDelay})
        t->Kill(false);
    if (bobSequence.IsActive()) {
        // An endless bob has no end to jump to: stop it at rest.
        bobSequence.Kill(false);
        if (bobTransform) {
            engine::Vector3 p = bobTransform->localPosition;
            p.y = 0;
            bobTransform->localPosition = p;
        }
    }
    // A stretch killed halfway would otherwise leave the sprite distorted, and the next stretch
    // would start from that width.
    if (spriteTransform) spriteTransform->localScale = startingScale;
    footstepInstance.stop(engine::StopMode::AllowFadeout);
}

void CampCharacterController::SwitchStation(const CampCharacterData& station) {
    ResetPreviousState();
    // Copied by value, so the delayed call does not depend on the caller's object staying alive.
    currentData = station;
    atStation = true;
    startDelayTween = engine::Tweens::DelayedCall(currentData.startDelay, [this] { ApplyCurrentData(0); }).SetLink(this);
}

// Finds where on the reversed path the character stands now, by taking its position on the forward
// path and searching for the nearest point. If the two paths mirror each other evenly, 0.6 on the
// way out becomes about 0.4 on the way back. With either path missing, the walk starts from 0.
float CampCharacterController::GetReversedNormalizedTime(const engine::SplineContainer* forward,
                                                         const engine::SplineContainer* reversed, float t) {
    if (!forward || !reversed) return 0;
    engine::Vector3 at = forward->EvaluatePosition(t);
    engine::Vector3 nearest;
    float reversedT = 0;
    reversed->GetNearestPoint(at, nearest, reversedT, 4, 2);
    return reversedT;
}

void CampCharacterController::SwitchMain() {
    // Already on the way back or at the fire: there is no path to reverse.
    if (!atStation) return;
    float t = splineAnimator ? splineAnimator->normalizedTime : 0;
    // Measured before currentData is replaced, since it needs the station's pair of splines.
    float reversedT = GetReversedNormalizedTime(currentData.splineContainer.Get(),
                                                currentData.reversedSplineContainer.Get(), t);
    ResetPreviousState();
    CampCharacterData previous = currentData;
    currentData = mainData;
    // The way home uses the station's splines swapped round and the station's timing, while
    // animations, normal maps and grunts come from mainData.
    currentData.splineContainer = previous.reversedSplineContainer;
    currentData.reversedSplineContainer = previous.splineContainer;
    currentData.splineSpeed = previous.splineSpeed;
    currentData.startDelay = previous.startDelay;
    currentData.spriteSwitchDelay = previous.spriteSwitchDelay;
    atStation = false;
    if (previous.isShopkeeper && shopkeeperItemAnimation) shopkeeperItemAnimation->Fade();
    startDelayTween =
        engine::Tweens::DelayedCall(previous.startDelay, [this, reversedT] { ApplyCurrentData(reversedT); }).SetLink(this);
}

void CampCharacterController::ApplyCurrentData(float startNormalizedTime) {
    if (splineAnimator) {
        splineAnimator->container = currentData.splineContainer;
        splineAnimator->duration = currentData.splineSpeed;
    }
    // A start beyond a quarter of the path counts as an interrupted walk, so 0.4 gets neither
    // footsteps nor bobbing, while 0 gets both. PlaySpline reads the flag, so it is set first.
    wasInterupted = startNormalizedTime > 0.25f;
    PlaySpline(startNormalizedTime);
    PlayGruntSounds();
    if (!wasInterupted) StartFootsteps();
}

void CampCharacterController::StartFootsteps() {
    if (spriteTransform) AudioManager::AttachInstanceToSceneObject(footstepInstance, spriteTransform->gameObject());
    footstepInstance.start();
}

void CampCharacterController::PlaySpline(float s) {
    // Despite its name, splineSpeed is a duration in seconds: a larger value means a slower walk.
    float d = currentData.splineSpeed;
    if (splineAnimator) {
        splineAnimator->Restart(false);
        splineAnimator->normalizedTime = s;
        splineAnimator->Apply();
        splineAnimator->Play();
    }
    // Time already covered is taken off the delay. With a duration of 4, a start at 0.25 and a
    // switch delay of 1.5, the sprite changes after 0.5 seconds; a negative result becomes 0.
    spriteSwitchTween =
        engine::Tweens::DelayedCall(std::max(0.0f, currentData.spriteSwitchDelay - d * s), [this] { SwitchToWalking(); })
            .SetLink(this);

    // Places the stretch around the end of the path, with half of its way back falling after it.
    // For a duration of 4 from 0, with 0.2 in and 0.4 out, it starts at 3.6, peaks at 3.8 and ends
    // at 4.2. If too little of the path is left, there is no stretch.
    float r = (1 - s) * d - (xScaleDurationOnEndIn + 0.5f * xScaleDurationOnEndOut);
    if (r > 0) {
        scaleTween = engine::Tweens::DelayedCall(r, [this] {
                         if (!spriteTransform) return;
                         engine::Transform* t = spriteTransform.Get();
                         float x = t->localScale.x;
                         auto setX = [t](float v) {
                             engine::Vector3 sc = t->localScale;
                             sc.x = v;
                             t->localScale = sc;
                         };
                         engine::Sequence stretch = engine::Tweens::NewSequence();
                         stretch.Append(engine::Tweens::Float(x, x * xScaleOnEnd, xScaleDurationOnEndIn, setX).SetEase(easeOnEndIn));
                         stretch.Append(engine::Tweens::Float(x * xScaleOnEnd, x, xScaleDurationOnEndOut, setX).SetEase(easeOnEndOut));
                         stretch.AppendCallback([this] {
                             if (spriteTransform) spriteTransform->localScale = startingScale;
                         });
                         stretch.SetLink(this);
                         // The stretch takes over the handle of the delayed call that started it,
                         // so killing scaleTween works in either phase.
                         scaleTween = stretch;
                     }).SetLink(this);
    }

    if (!wasInterupted && bobTransform) {
        engine::Transform* b = bobTransform.Get();
        auto setY = [b](float v) {
            engine::Vector3 p = b->localPosition;
            p.y = v;
            b->localPosition = p;
        };
        float half = bobInterval / 2;
        bobStopAsked = false;
        bobSequence = engine::Tweens::NewSequence();
        bobSequence.Append(engine::Tweens::Float(0, bobHeight, half, setY).SetEase(engine::Ease::OutQuad));
        bobSequence.Append(engine::Tweens::Float(bobHeight, -bobHeight, half, setY).SetEase(engine::Ease::InQuad));
        bobSequence.SetLoops(-1, engine::LoopType::Restart).SetLink(this);
        // The loop is endless, so it ends by request: the flag is raised half an interval before
        // the duration is up, and the bob is killed when the running loop completes, not in the
        // middle of a step.
        bobSequence.OnStepComplete([this] {
            if (bobStopAsked) bobSequence.Kill(false);
        });
        bobSequenceDelay = engine::Tweens::DelayedCall(d - half, [this] { bobStopAsked = true; }).SetLink(this);
    }

    splineTween = engine::Tweens::DelayedCall(d, [this] { Arrive(); }).SetLink(this);
}

// Switches to the look for the walk, which uses the idle fields of the data. Slot 0 holds the idle
// animation and slot 1 the work animation; where the data has none, the slot keeps what it had.
void CampCharacterController::SwitchToWalking() {
    SetBumpMap(currentData.idleNormalMap);
    if (shopkeeperItemAnimation) shopkeeperItemAnimation->Stop();
    workCycle = {};
    if (sprite) {
        auto& slots = sprite->animations;
        if (slots.size() < 2) slots.resize(2, nullptr);
        if (currentData.idleAnimation && slots[0] != currentData.idleAnimation) slots[0] = currentData.idleAnimation;
        if (currentData.workAnimation && slots[1] != currentData.workAnimation) slots[1] = currentData.workAnimation;
        sprite->Play();
        sprite->flipX = currentData.idleFlipX;
    }
}

void CampCharacterController::Arrive() {
    if (sprite) {
        if (currentData.workAnimation) sprite->Play(currentData.workAnimation);
        sprite->flipX = currentData.workFlipX;
        // The old subscription goes first, so only a shopkeeper has one, and the item sprite
        // changes once per finished animation cycle.
        workCycle = {};
        if (currentData.isShopkeeper)
            workCycle = sprite->onCycleEnd.Subscribe([this](engine::SpriteAnimation*) {
                if (shopkeeperItemAnimation) shopkeeperItemAnimation->ChangeSprite();
            });
    }
    SetBumpMap(currentData.workNormalMap);
    if (currentData.isShopkeeper && shopkeeperItemAnimation) shopkeeperItemAnimation->Play();
    footstepInstance.stop(engine::StopMode::AllowFadeout);
}

// Each grunt schedules the next after a fresh random wait. Killing the pending one first keeps a
// single chain however often this is called, and data without a grunt sound ends the chain.
void CampCharacterController::PlayGruntSounds() {
    gruntTween.Kill(false);
    const AudioEventSO* grunt = currentData.gruntSounds;
    if (!grunt) return;
    float wait = engine::Random::Range(gruntIntervalRange.x, gruntIntervalRange.y);
    gruntTween = engine::Tweens::DelayedCall(wait, [this, grunt] {
                     grunt->PlayOneShot(spriteTransform ? spriteTransform->position() : engine::Vector3{});
                     PlayGruntSounds();
                 }).SetLink(this);
}

void CampCharacterController::Tickle() {
    if (tickleDelay.IsActive()) return;
    if (tickleDialogue.empty()) return;
    // The index outlives a call, so it is brought back into range in case the list has become
    // shorter. An empty list has already returned, which also keeps the modulo below from dividing
    // by zero.
    if (tickleIndex >= static_cast<int>(tickleDialogue.size())) tickleIndex = 0;
    DialogueSO* line = tickleDialogue[static_cast<size_t>(tickleIndex)];
    if (line && triggerDialogue)
        triggerDialogue->Raise(std::make_shared<DialogueEventData>(line, [h = engine::Handle<CampCharacterController>(this)] {
            if (h) h->TickleEnd();
        }));
    // Moves on even if nothing was raised, so an empty entry cannot block the rest. Three lines
    // play as 0, 1, 2, 0.
    tickleIndex = (tickleIndex + 1) % static_cast<int>(tickleDialogue.size());
}

void CampCharacterController::TickleEnd() {
    // An empty call used as a timer: Tickle ignores requests for half a second after a dialogue
    // ends.
    tickleDelay = engine::Tweens::DelayedCall(0.5f, [] {}).SetLink(this);
}

}  // namespace game
