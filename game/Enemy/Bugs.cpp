/*
 * Drives a bug as a state machine built from coroutines. SetBugState stores the state and raises
 * OnStateChanged; the subscription made in Awake answers by starting the routine of the new state,
 * so Awake has to run before Init sets Idle. Each routine carries the stateEntry value it was
 * started with and gives up once the state or that number has moved on. Update only pushes the bug
 * into Scared, while the routines make the other changes themselves.
 */
#include "game/Enemy/Bugs.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorControllerAsset.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Enemy/BugAttributesScriptableObject.h"
#include "game/Events/IntEvent.h"
#include "game/Interfaces/IAchievementTrigger.h"
#include "game/Loot/LootTableScriptableObject.h"
#include "game/Managers/LootManager.h"
#include "game/Variables/IntVariable.h"
#include "game/Variables/Vector3Variable.h"

namespace game {

using engine::NextFrame;
using engine::Routine;
using engine::Vector3;

void Bugs::Awake() {
    stateSubscription = OnStateChanged.Subscribe([this](BugStates o, BugStates n) { ChangeState(o, n); });
}

// The subscription's callback holds `this`, so it must not outlive the bug.
void Bugs::OnDestroy() {
    fadeTween.Kill();
    stateSubscription.Reset();
}

// The counter rises before the event is raised, because ChangeState reads it for the routine it
// starts. Setting the current state again leaves the counter alone, and the running routine
// carries on.
void Bugs::SetBugState(BugStates state) {
    BugStates old = bugState;
    bugState = state;
    if (old != state) ++stateEntry;
    OnStateChanged.Invoke(old, state);
}

void Bugs::ChangeState(BugStates oldState, BugStates newState) {
    if (oldState == newState) return;
    const uint64_t entry = stateEntry;
    switch (newState) {
        case BugStates::Idle: StartRoutine(IdleRoutine(entry)); break;
        case BugStates::Moving: StartRoutine(MovingRoutine(entry)); break;
        case BugStates::Scared: StartRoutine(ScareRoutine(entry)); break;
        case BugStates::None: break;
    }
}

void Bugs::Init(BugAttributesScriptableObject* bugData, bool faceForward) {
    BugAttributes = bugData;
    SetBugState(BugStates::Idle);
    Vector3 p = transform()->position();
    p.y = engine::Random::Range(bugData->offsetClamp.x, bugData->offsetClamp.y);
    transform()->SetPosition(p);
    if (spriteRenderer) {
        engine::Transform* st = spriteRenderer->transform();
        if (faceForward) {
            st->SetRotation({});
            st->SetPosition(st->position() + transform()->forward() * 0.4f);
        } else {
            // A larger sidePositionOffset leaves the sprite nearer to the body: an offset of 0.1
            // gives a push of 0.4 along forward.
            st->SetPosition(st->position() + transform()->forward() * (0.5f - bugData->sidePositionOffset));
            Vector3 e = st->localEulerAngles();
            e.z += bugData->sideRotationOffset;
            st->SetLocalEulerAngles(e);
        }
    }
    if (animator) animator->SetFloat(DIRECTION, faceForward ? 1.0f : 0.0f);
    facingForward = faceForward;
    // Rolled once per Init; the default 0.025 makes about one bug in forty glow. The result picks
    // the material here, and later the loot table, the kill sound and whether a fled bug returns.
    glow = engine::Random::value() < bugData->glowChance;
    if (spriteRenderer) {
        const auto& source = glow ? glowMaterial : normalMaterial;
        if (source) spriteRenderer->sharedMaterial = source->Clone();
    }
    if (animator && bugData->animatorController) animator->SetController(bugData->animatorController->Controller());
}

// The bug's height is taken as 0, so climbing the wall does not put the player further away. With
// no position variable the huge result keeps the bug from being scared.
float Bugs::PlayerDistance() const {
    if (!playerPosition) return 1e9f;
    Vector3 p = transform()->position();
    return Vector3::Distance(playerPosition->value, Vector3{p.x, 0, p.z});
}

void Bugs::Update() {
    if (Frozen || !BugAttributes || dead) return;
    if (PlayerDistance() <= BugAttributes->scareRange && bugState != BugStates::Scared) SetBugState(BugStates::Scared);
}

// True means the target is level or lower: going from 1.0 to 0.8 gives -0.2, so the sprite flips.
// The facing decides which axis is mirrored, and types that cannot crawl are left as they are.
void Bugs::SetFlip(float targetY) {
    if (!BugAttributes->CanCrawl() || !spriteRenderer) return;
    bool f = targetY - transform()->position().y <= 0;
    if (facingForward) spriteRenderer->flipY = f;
    else spriteRenderer->flipX = f;
}

float Bugs::Alpha() const { return spriteRenderer ? spriteRenderer->color.a : 1.0f; }

// fadeTarget records where the fade is heading, so ScareRoutine can test every frame without
// starting the same fade again. The callback holds a handle because the renderer may go before the
// tween ends.
void Bugs::Fade(float to) {
    if (!spriteRenderer) return;
    fadeTween.Kill();
    fadeTarget = to;
    engine::Handle<engine::SpriteRenderer> h(spriteRenderer);
    // From wherever the alpha is now: a fade cut off halfway resumes from there.
    fadeTween = engine::Tweens::Float(spriteRenderer->color.a, to, BugAttributes->scareFadeTime, [h](float a) {
                    if (h) h->color.a = a;
                }).SetLink(spriteRenderer);
}

Routine Bugs::IdleRoutine(uint64_t entry) {
    BugAttributesScriptableObject* a = BugAttributes;
    if (animator) {
        animator->speed = 0;
        if (!animator->CurrentStateName().empty()) animator->Play(animator->CurrentStateName(), 0);
    }
    // With a range of 2 to 5 and a random value of 0.5, the wait is 3.5 seconds. A flying bug
    // passes the limit without effect and stays in this loop until another state takes over.
    const float waitMax = a->waitDuration.x + (a->waitDuration.y - a->waitDuration.x) * engine::Random::value();
    float waitTime = 0;
    while (Holds(BugStates::Idle, entry)) {
        if (waitTime >= waitMax && a->CanCrawl()) {
            SetBugState(BugStates::Moving);
            co_return;
        }
        waitTime += engine::Time::deltaTime;
        co_await NextFrame{};
    }
}

Routine Bugs::MovingRoutine(uint64_t entry) {
    BugAttributesScriptableObject* a = BugAttributes;
    if (animator) animator->speed = a->movingSpeed * a->animationSpeed;
    const float d = engine::Random::Range(a->moveOffset.x, a->moveOffset.y);
    const bool up = engine::Random::value() > 0.5f;
    float targetY = transform()->position().y + (up ? d : -d);
    // A step that would leave the band is turned back from the edge it crossed: from 0.6 down by
    // 0.5 gives 0.1, below 0.4, so the target becomes 0.4 + 0.5 = 0.9.
    if (targetY < a->offsetClamp.x) targetY = a->offsetClamp.x + d;
    else if (targetY > a->offsetClamp.y) targetY = a->offsetClamp.y - d;
    SetFlip(targetY);
    Vector3 p = transform()->position();
    const Vector3 target{p.x, targetY, p.z};
    while (Holds(BugStates::Moving, entry)) {
        // A freeze holds the position but keeps the routine alive, so the crawl resumes towards
        // the same target.
        if (!Frozen) {
            transform()->SetPosition(Vector3::MoveTowards(transform()->position(), target, a->movingSpeed * engine::Time::deltaTime));
            if (Vector3::Distance(transform()->position(), target) <= 0.1f) {
                SetBugState(BugStates::Idle);
                co_return;
            }
        }
        co_await NextFrame{};
    }
}

// Runs one whole scare: flee, hide until the player is out of range, wait a little longer, then
// return. Each loop checks Holds, so a state change from elsewhere ends the routine at its next
// step.
Routine Bugs::ScareRoutine(uint64_t entry) {
    BugAttributesScriptableObject* a = BugAttributes;
    // A new scare starts exposed, wherever the last one left the bug.
    invulnerable = false;
    if (animator) animator->speed = a->movingSpeed * a->animationSpeed;
    Vector3 here = transform()->position();
    Vector3 flee{here.x, a->scareTarget, here.z};
    if (a->CanFly()) {
        // A flyer seen from the side also moves against its own forward, by 0.5 with the defaults.
        if (!facingForward) flee = flee - transform()->forward() * a->flyingOffset.x;
        const float side = engine::Random::Range(0.0f, a->flyingOffset.y);
        const bool right = engine::Random::value() > 0.5f;
        flee = flee + transform()->right() * (right ? side : -side);
    }
    const Vector3 home = here;
    SetFlip(flee.y);
    while (Vector3::Distance(transform()->position(), flee) > 0.1f) {
        if (!Holds(BugStates::Scared, entry)) co_return;
        if (!Frozen) {
            transform()->SetPosition(Vector3::MoveTowards(transform()->position(), flee, a->scareSpeed * engine::Time::deltaTime));
            // The fade begins within scareFadeRange of the hiding point, while the bug is still
            // moving. Without the fadeTarget test it would restart each frame and never get far.
            if (Vector3::Distance(transform()->position(), flee) <= a->scareFadeRange && Alpha() > 0 && fadeTarget != 0) Fade(0);
        }
        co_await NextFrame{};
    }
    if (glow) {
        // A glowing bug escapes for good.
        dead = true;
        // With dead already set, a hit landing before the object is gone yields no loot, and
        // Update starts no new scare.
        engine::Destroy(gameObject());
        co_return;
    }
    // Hidden bugs refuse damage through CanBeDamaged until they reach home or a new scare begins.
    invulnerable = true;
    while (PlayerDistance() <= a->scareRange) {
        if (!Holds(BugStates::Scared, entry)) co_return;
        co_await NextFrame{};
    }
    // The player is not watched during this wait; one who has come back is noticed in the return
    // loop below.
    co_await engine::WaitSeconds{engine::Random::Range(a->scareWait.x, a->scareWait.y)};
    SetFlip(home.y);
    while (Vector3::Distance(transform()->position(), home) > 0.1f) {
        if (!Holds(BugStates::Scared, entry)) co_return;
        if (!Frozen) {
            transform()->SetPosition(Vector3::MoveTowards(transform()->position(), home, a->scareReturnSpeed * engine::Time::deltaTime));
            // Measured from the hiding point: with the defaults, a home at the band's top of 1.6
            // lies 1.15 below 2.75, enough to pass the range of 1 and fade back in.
            if (Vector3::Distance(transform()->position(), flee) >= a->scareFadeRange && Alpha() < 1 && fadeTarget != 1) Fade(1);
            if (PlayerDistance() <= a->scareRange) {
                // Setting Scared while already Scared would count as no change and start nothing.
                // The detour through None raises stateEntry twice, so a fresh ScareRoutine starts
                // and this one is out of date. A fadeTarget of -1 matches neither 0 nor 1, which
                // lets the new run fade either way.
                fadeTween.Kill();
                fadeTarget = -1;
                SetBugState(BugStates::None);
                SetBugState(BugStates::Scared);
                co_return;
            }
        }
        co_await NextFrame{};
    }
    SetBugState(BugStates::Idle);
    invulnerable = false;
}

void Bugs::OnDamage(float /*damage*/) {
    // A bug dies once, whatever else strikes it in the same frame.
    if (dead || !BugAttributes) return;
    // Set before loot and events go out, so nothing they trigger can pay out or count this bug
    // again.
    dead = true;
    Vector3 p = transform()->position();
    if (LootTableScriptableObject* table = LootTable()) {
        auto loot = table->GenerateLoot();
        if (LootManager* manager = LootManager::Instance()) manager->SpawnLoot(Vector3{p.x, 0.5f, p.z}, loot, 0.2f, 0, false);
    }
    if (generateHeatEvent) generateHeatEvent->Raise(3);
    if (totalBugCount) totalBugCount->SetValue(totalBugCount->Value() + 1);
    AudioEventSO* sound = regularKillSound;
    if (glow) {
        if (superBugAchievement) superBugAchievement->Trigger();
        sound = superKillSound;
    }
    if (sound) sound->PlayOneShot(p);
    engine::Destroy(gameObject());
}

void Bugs::OnGameFreeze() {
    if (!Frozen) lastSpeed = animator ? animator->speed : 0;  // a repeated freeze keeps the speed to resume
    Frozen = true;
    if (animator) animator->speed = 0;
}

// Expects an earlier OnGameFreeze, since lastSpeed starts at 0 and would leave the animator
// standing.
void Bugs::OnGameUnfreeze() {
    Frozen = false;
    if (animator) animator->speed = lastSpeed;
}

}  // namespace game
